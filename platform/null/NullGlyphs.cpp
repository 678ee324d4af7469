// The box font of the null backend: metrics by fixed rules and one box per character, no real glyphs.
#include "platform/null/NullGlyphs.h"

#include "framework/Raster.h"
#include "framework/Utf8Scan.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

void CheckFont(const TFontSpec& font) {
    if (font.PixelHeight < 1 || font.PixelHeight > TNullGlyphRenderer::MaxPixelHeight)
        throw std::invalid_argument("box font: pixel height " + std::to_string(font.PixelHeight) +
                                    " is outside 1.." + std::to_string(TNullGlyphRenderer::MaxPixelHeight));
}

}  // namespace

int TNullGlyphRenderer::CharacterHeight(const TFontSpec& font) {
    CheckFont(font);
    const int h = font.PixelHeight;
    if (!font.CellHeight) return h;
    // Cells are E + 2 high from E = 10 up and E + 1 below, so a cell of 11 holds E = 9 at most.
    if (h >= 12) return h - 2;
    return std::max(1, std::min(h - 1, 9));
}

int TNullGlyphRenderer::Advance(const TFontSpec& font) {
    return std::max(1, CharacterHeight(font) / 2) + (font.Bold ? 1 : 0);
}

TTextMetrics TNullGlyphRenderer::Metrics(const TFontSpec& font) {
    const int height = CharacterHeight(font);
    const int ascent = (height * 8 + 5) / 10;  // height × 0.8 rounded; never an exact half, height × 8 is even
    return {ascent, height - ascent + (height >= 10 ? 2 : 1)};
}

int TNullGlyphRenderer::TextWidth(const TFontSpec& font, std::string_view text) {
    const std::int64_t width = static_cast<std::int64_t>(utf8::CodePointCount(text)) * Advance(font);
    if (width > INT_MAX) throw std::length_error("box font: text too wide to measure");
    return static_cast<int>(width);
}

void TNullGlyphRenderer::DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                                  std::string_view text, TColor color) {
    const int advance = Advance(font);
    const TTextMetrics metrics = Metrics(font);
    const int ascent = metrics.Ascent;
    // Broken text is refused before anything is drawn, as by every renderer.
    utf8::CodePointCount(text);
    // Rows of every box, in 64 bits so that a cell far off the surface cannot wrap into view.
    const std::int64_t boxTop = std::max<std::int64_t>(std::int64_t{top} + 1, clip.Top);
    const std::int64_t boxBottom = std::min<std::int64_t>(std::int64_t{top} + ascent, clip.Bottom);
    std::int64_t pen = x;
    for (std::size_t pos = 0; pos < text.size(); pen += advance) {
        const std::size_t length = utf8::SequenceLength(text, pos);
        const bool space = text[pos] == ' ';
        pos += length;
        if (space || boxTop >= boxBottom) continue;
        if (pen >= clip.Right) continue;
        const std::int64_t left = std::max<std::int64_t>(pen, clip.Left);
        const std::int64_t right = std::min<std::int64_t>(pen + advance - 1, clip.Right);
        if (left >= right) continue;
        raster::FillRect(dst, clip,
                         {static_cast<int>(left), static_cast<int>(boxTop), static_cast<int>(right),
                          static_cast<int>(boxBottom)},
                         color);
    }
    // The lines run over every advance, spaces included; rows in 64 bits for the same reason as above.
    const auto rule = [&](int row) {
        const std::int64_t y = std::int64_t{top} + row;
        if (y < clip.Top || y >= clip.Bottom) return;
        const std::int64_t left = std::max<std::int64_t>(x, clip.Left);
        const std::int64_t right = std::min<std::int64_t>(pen, clip.Right);
        if (left >= right) return;
        raster::FillRect(dst, clip,
                         {static_cast<int>(left), static_cast<int>(y), static_cast<int>(right), static_cast<int>(y) + 1},
                         color);
    };
    if (font.Underline) rule(std::min(ascent + 1, metrics.Height() - 1));
    if (font.StrikeOut) rule((ascent + 1) / 2);
}
