// Formatted text: splits text into lines, handles "&" prefixes and word breaks, places and clips each line.
//
// Layout rules beyond what DrawText.h says:
//   - Without DT_SINGLELINE the text has one line more than it has breaks, so "" is one empty line and
//     a trailing break adds an empty line below.
//   - DT_WORDBREAK applies only without DT_SINGLELINE. Spaces at a break are dropped; a line keeps at
//     least one word, however wide.
//   - DT_CENTER wins over DT_RIGHT, DT_VCENTER over DT_BOTTOM.
//   - "&x" underlines x (every such x in a line, not only the first).
#include "framework/DrawText.h"

#include "framework/Raster.h"
#include "framework/Utf8Scan.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Int64 = std::int64_t;

constexpr char CR = '\r';
constexpr char LF = '\n';

// A character drawn underlined, by its bytes within its line's text.
struct TUnderline {
    std::size_t Offset = 0;
    std::size_t Length = 0;
};

// One line as drawn: prefix marks removed, with the characters they underline.
struct TTextLine {
    std::string Text;
    std::vector<TUnderline> Underlines;
};

// Splits at CR, CR LF and a lone LF.
std::vector<std::string_view> SplitAtBreaks(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != CR && text[i] != LF) continue;
        lines.push_back(text.substr(begin, i - begin));
        if (text[i] == CR && i + 1 < text.size() && text[i + 1] == LF) ++i;
        begin = i + 1;
    }
    lines.push_back(text.substr(begin));
    return lines;
}

// Removes prefix marks unless noPrefix: "&x" keeps x and underlines it, "&&" is one "&", a final "&"
// goes. Walks whole code points so that the character after "&" is never split.
TTextLine StripPrefixes(std::string_view raw, bool noPrefix) {
    TTextLine line;
    line.Text.reserve(raw.size());
    for (std::size_t pos = 0; pos < raw.size();) {
        if (raw[pos] == '&' && !noPrefix) {
            ++pos;
            if (pos == raw.size()) break;
            const std::size_t length = utf8::SequenceLength(raw, pos);
            if (raw[pos] != '&') line.Underlines.push_back({line.Text.size(), length});
            line.Text.append(raw.substr(pos, length));
            pos += length;
            continue;
        }
        const std::size_t length = utf8::SequenceLength(raw, pos);
        line.Text.append(raw.substr(pos, length));
        pos += length;
    }
    return line;
}

// Bytes [begin, end) of a line, with the underlines that fall inside it moved along.
TTextLine Slice(const TTextLine& line, std::size_t begin, std::size_t end) {
    TTextLine part{line.Text.substr(begin, end - begin), {}};
    for (const TUnderline& u : line.Underlines)
        if (u.Offset >= begin && u.Offset + u.Length <= end) part.Underlines.push_back({u.Offset - begin, u.Length});
    return part;
}

// End of the next word: past any spaces at pos, then past the word's own characters. Spaces are
// single bytes and never occur inside a multi-byte character, so byte steps are safe here.
std::size_t NextWordEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return pos;
}

// Greedy word wrap: each line takes as many words as fit in maxWidth, and at least one.
void WrapWords(const TTextLine& line, Int64 maxWidth, IGlyphRenderer& glyphs, const TFontSpec& font,
               std::vector<TTextLine>& out) {
    const std::string_view text = line.Text;
    std::size_t begin = 0;
    while (true) {
        std::size_t end = NextWordEnd(text, begin);
        while (end < text.size()) {
            const std::size_t next = NextWordEnd(text, end);
            if (glyphs.TextWidth(font, text.substr(begin, next - begin)) > maxWidth) break;
            end = next;
        }
        if (end == text.size()) {
            out.push_back(Slice(line, begin, end));
            return;
        }
        out.push_back(Slice(line, begin, end));
        begin = end;
        while (begin < text.size() && text[begin] == ' ') ++begin;
        if (begin == text.size()) return;  // only the spaces at the break were left
    }
}

bool FitsInt(Int64 v) { return v >= INT_MIN && v <= INT_MAX; }

// A rectangle from 64-bit edges cut down to the clip, which brings it back into the int range.
TRect ClipTo(Int64 left, Int64 top, Int64 right, Int64 bottom, const TRect& clip) {
    const auto into = [](Int64 v, int low, int high) { return static_cast<int>(std::clamp<Int64>(v, low, high)); };
    if (clip.IsEmpty()) return {};
    return {into(left, clip.Left, clip.Right), into(top, clip.Top, clip.Bottom), into(right, clip.Left, clip.Right),
            into(bottom, clip.Top, clip.Bottom)};
}

// The font a laid-out text is drawn with on the device. Hinted advances do not grow exactly with the size, so at
// some ratios (1.25 and 2.5 for the links) a line is several pixels wider at the device size than its logical
// width times the ratio, and a label sized to its text (the rect) would cut off its last letter. Such text is
// drawn a device pixel size smaller, as often as needed, until every line that fits its rect logically fits it on
// the device as well. A letter's advance runs on past its ink by its side bearing, about a sixteenth of the em
// for most letters, so a line may overrun by that much with every letter still whole; holding the text to its
// bare advance would make it a size smaller at 2 and 3 as well, for nothing. A line already wider than its rect
// is cut at every scale and changes nothing here.
TFontSpec DeviceFontWithin(IGlyphRenderer& glyphs, const TFontSpec& font, const TDeviceScale& scale,
                           const std::vector<TTextLine>& lines, const std::vector<int>& widths,
                           const std::vector<Int64>& lefts, const TRect& rect) {
    TFontSpec device = AtDeviceSize(font, scale);
    if (scale.IsIdentity()) return device;
    // A quarter smaller at most: a renderer that measures far wider than its size is broken, not hinted.
    const int smallest = std::max(1, device.PixelHeight * 3 / 4);
    const auto fits = [&] {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Int64 left = lefts[i];
            if (lines[i].Text.empty() || left < rect.Left || left + widths[i] > rect.Right) continue;
            const int deviceLeft = scale.ToDevice(static_cast<int>(left));
            const int bearing = device.PixelHeight / 16;
            if (Int64{deviceLeft} + glyphs.TextWidth(device, lines[i].Text) - bearing > scale.ToDevice(rect.Right))
                return false;
        }
        return true;
    };
    while (device.PixelHeight > smallest && !fits()) --device.PixelHeight;
    return device;
}

}  // namespace

int DrawFormattedText(const TTextTarget& target, std::string_view text, TRect& rect, unsigned format) {
    if (target.Glyphs == nullptr)
        throw std::invalid_argument("DrawFormattedText: the text target has no glyph renderer");
    IGlyphRenderer& glyphs = *target.Glyphs;
    const TFontSpec& font = target.Font;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool noPrefix = (format & DT_NOPREFIX) != 0;

    std::vector<TTextLine> lines;
    if (singleLine) {
        std::string joined;
        joined.reserve(text.size());
        for (char c : text)
            if (c != CR && c != LF) joined.push_back(c);
        lines.push_back(StripPrefixes(joined, noPrefix));
    } else {
        for (std::string_view raw : SplitAtBreaks(text)) {
            TTextLine line = StripPrefixes(raw, noPrefix);
            if (format & DT_WORDBREAK)
                WrapWords(line, Int64{rect.Right} - rect.Left, glyphs, font, lines);
            else
                lines.push_back(std::move(line));
        }
    }

    const TTextMetrics metrics = glyphs.Metrics(font);
    const Int64 lineHeight = metrics.Height();
    const Int64 totalHeight = lineHeight * static_cast<Int64>(lines.size());
    if (totalHeight > INT_MAX) throw std::length_error("DrawFormattedText: text too tall to lay out");

    std::vector<int> widths;
    widths.reserve(lines.size());
    for (const TTextLine& line : lines) widths.push_back(glyphs.TextWidth(font, line.Text));

    if (format & DT_CALCRECT) {
        const Int64 right = Int64{rect.Left} + *std::max_element(widths.begin(), widths.end());
        const Int64 bottom = Int64{rect.Top} + totalHeight;
        if (!FitsInt(right) || !FitsInt(bottom))
            throw std::out_of_range("DrawFormattedText: the text's extent lies outside the coordinate range");
        rect.Right = static_cast<int>(right);
        rect.Bottom = static_cast<int>(bottom);
        return static_cast<int>(totalHeight);
    }

    const TRect clip = (format & DT_NOCLIP) ? target.Clip : target.Clip.Intersect(rect);
    if (clip.IsEmpty()) return static_cast<int>(totalHeight);

    Int64 firstTop = rect.Top;
    if (singleLine && (format & DT_VCENTER))
        firstTop = rect.Top + (Int64{rect.Bottom} - rect.Top - lineHeight) / 2;  // / truncates toward zero
    else if (singleLine && (format & DT_BOTTOM))
        firstTop = rect.Bottom - lineHeight;

    const Int64 rectWidth = Int64{rect.Right} - rect.Left;
    std::vector<Int64> lefts;
    lefts.reserve(lines.size());
    for (const Int64 width : widths) {
        Int64 x = rect.Left;
        if (format & DT_CENTER)
            x = rect.Left + (rectWidth - width) / 2;  // / truncates toward zero
        else if (format & DT_RIGHT)
            x = rect.Right - width;
        lefts.push_back(x);
    }

    const TDeviceScale& scale = target.Scale;
    const TFontSpec deviceFont = (format & DT_NOCLIP) ? AtDeviceSize(font, scale)
                                                      : DeviceFontWithin(glyphs, font, scale, lines, widths, lefts, rect);
    const TRect deviceClip = scale.ToDevice(clip);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TTextLine& line = lines[i];
        const Int64 x = lefts[i];
        const Int64 top = firstTop + lineHeight * static_cast<Int64>(i);
        // A line whose cell does not even start inside the int range has no pixel inside any view.
        if (!FitsInt(x) || !FitsInt(top) || line.Text.empty()) continue;

        glyphs.DrawLine(target.Surface, deviceClip, scale.ToDevice(static_cast<int>(x)),
                        scale.ToDevice(static_cast<int>(top)), deviceFont, line.Text, target.Color);
        const Int64 underlineRow = top + metrics.Ascent + 1;  // one row below the baseline
        for (const TUnderline& u : line.Underlines) {
            const Int64 left = x + glyphs.TextWidth(font, std::string_view(line.Text).substr(0, u.Offset));
            const Int64 right = left + glyphs.TextWidth(font, std::string_view(line.Text).substr(u.Offset, u.Length));
            raster::FillRect(target.Surface, deviceClip,
                             scale.ToDevice(ClipTo(left, underlineRow, right, underlineRow + 1, clip)), target.Color);
        }
    }
    return static_cast<int>(totalHeight);
}
