// Tests of the formatted text layout and of the box font it is checked with, pixel by pixel on tiny surfaces.
#include "framework/DrawText.h"
#include "framework/Forms.h"
#include "framework/Utf8Scan.h"
#include "framework/WinGdi.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Art = std::vector<std::string>;

// The box font at 5 pixels: ascent 4, descent 2, so lines are 6 high; each character advances 2 and
// is a 1-pixel-wide box on rows top+1 .. top+3; an underline lies on row top+5.
TFontSpec Font5() {
    // Bold, underline and strike-out stay at their defaults here. A test that needs one of them
    // sets it on its own copy, since the function returns a fresh value each time.
    TFontSpec f;
    f.PixelHeight = 5;
    return f;
}

// This clip cuts nothing from a surface. Its width, INT_MAX − INT_MIN, does not fit in an int, so
// code that receives it has to intersect the edges and not compute Right − Left in int.
constexpr TRect kAll{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
// Ink and paper are ordinary colour values that happen to equal the characters they are shown as.
// ToArt still compares them as colours, so all that matters is that the two differ.
constexpr TColor kInk = '#';
constexpr TColor kPaper = '.';

// The result has one string per pixel row, top row first, so it can be compared directly with the
// pictures in the tables. A pixel of a third colour becomes '?', which makes a blended or stray
// colour fail the comparison.
Art ToArt(const TSurface& s) {
    Art rows(s.Height(), std::string(s.Width(), ' '));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            // The surface holds pixels in its own form, so each is converted back to a TColor
            // before it is compared with kInk and kPaper.
            const TColor c = ColorOf(s.At(x, y));
            rows[y][x] = c == kInk ? '#' : c == kPaper ? '.' : '?';
        }
    return rows;
}

// ---------------------------------------------------------------------------------------------------
// Decoding UTF-8

TEST(Utf8, DecodesWholeCharactersAndRejectsMalformedBytesEverywhere) {
    // Length is in bytes. C4 8D decodes as (4 << 6) | 0x0D = 0x10D, which is č. The last three
    // rows are the highest code points that two, three and four bytes may carry.
    const struct {
        const char* Text;
        char32_t Code;
        std::size_t Length;
    } good[] = {
        {"a", U'a', 1}, {"\xC4\x8D", U'č', 2}, {"\xE2\x80\x9E", U'„', 3}, {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xDF\xBF", 0x7FF, 2}, {"\xEF\xBF\xBF", 0xFFFF, 3}, {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    };
    for (const auto& c : good) {
        // The position is both input and output: Decode reads the character that starts there and
        // moves the position past it. It therefore starts at zero for each case and ends equal to
        // the byte length.
        std::size_t pos = 0;
        EXPECT_EQ(utf8::Decode(c.Text, pos), c.Code) << c.Text;
        EXPECT_EQ(pos, c.Length) << c.Text;
    }
    // Every caller meets the same rule: malformed text is an error, never a guess.
    for (const char* bad : {"\xC4", "\x80", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xE2\x80"}) {
        // The bad strings are, in order: a lead byte with nothing after it, a continuation byte
        // with no lead, an overlong zero, the surrogate 0xD800, the value 0x110000 just past the
        // last code point, a byte that starts no character, and a three-byte character missing its
        // last byte.
        std::size_t pos = 0;
        EXPECT_THROW(utf8::Decode(bad, pos), std::invalid_argument) << bad;
        // Here the malformed bytes stand where the accelerator letter is expected, so they must be
        // reported and not just count as "not x".
        EXPECT_THROW(IsAccel(U'x', std::string("&") + bad), std::invalid_argument) << bad;
        // Here a matching "&x" follows the malformed bytes. The text in front of the prefix has to
        // be decoded too, or the match would hide the error.
        EXPECT_THROW(IsAccel(U'x', std::string(bad) + "&x"), std::invalid_argument) << bad;
    }
    // The first two characters are č (2 bytes) and a (1 byte), so the prefix is 3 bytes long. The
    // literal is split after \x8D because a hex escape would otherwise take the "a" as one more
    // digit.
    EXPECT_EQ(utf8::PrefixBytes("\xC4\x8D" "a\xE2\x80\x9E", 2), 3u);
    // Asking for more characters than the text has gives the length of the whole text, not an
    // error.
    EXPECT_EQ(utf8::PrefixBytes("ab", 5), 2u);
}

// ---------------------------------------------------------------------------------------------------
// The box font

TEST(NullGlyphs, MetricsFollowTheirFixedRules) {
    // In these rows the ascent is four fifths of the pixel height rounded to the nearest pixel: 9
    // gives 7.2, so 7, and 2 gives 1.6, so 2. Even a height of 1 keeps one pixel of ascent and one
    // of descent. The layout tests depend on the row for 5.
    const struct {
        int PixelHeight, Ascent, Descent;
    } cases[] = {
        {1, 1, 1}, {2, 2, 1}, {5, 4, 2}, {9, 7, 3}, {10, 8, 4}, {13, 10, 5}, {20, 16, 6},
    };
    TNullGlyphRenderer glyphs;
    for (const auto& c : cases) {
        TFontSpec font;
        font.PixelHeight = c.PixelHeight;
        const TTextMetrics m = glyphs.Metrics(font);
        EXPECT_EQ(m.Ascent, c.Ascent) << c.PixelHeight;
        EXPECT_EQ(m.Descent, c.Descent) << c.PixelHeight;
    }
}

TEST(NullGlyphs, ACellHeightTakesTheLargestCharacterHeightWhoseCellFits) {
    // A cell of 11 shows the search: character height 10 needs a line of 8 + 4 = 12, so 9 is
    // taken, with a line of 7 + 3 = 10 and one row left over. A cell of 1 is too small for any
    // font, so the height stays at 1 and the line is 2 high.
    const struct {
        int Cell, Character, LineHeight;
    } cases[] = {
        {15, 13, 15}, {12, 10, 12}, {11, 9, 10}, {10, 9, 10}, {6, 5, 6}, {2, 1, 2}, {1, 1, 2},
    };
    TNullGlyphRenderer glyphs;
    for (const auto& c : cases) {
        TFontSpec font;
        font.PixelHeight = c.Cell;
        // With this flag PixelHeight means the height of the whole line, ascent plus descent,
        // instead of the height of the characters.
        font.CellHeight = true;
        EXPECT_EQ(TNullGlyphRenderer::CharacterHeight(font), c.Character) << c.Cell;
        // Metrics gets the unconverted font, so it has to apply the same cell-to-character
        // conversion itself.
        EXPECT_EQ(glyphs.Metrics(font).Height(), c.LineHeight) << c.Cell;
    }
}

TEST(NullGlyphs, UnderlineAndStrikeOutRunUnderAndThroughTheWholeLine) {
    // The text is three characters of 2 pixels drawn from x = 1, so both lines cover columns 1 to
    // 6, including the space. The last case's clip runs from column 2 up to but not including 6:
    // the box at column 1 disappears, the one at 5 stays, and the lines shrink to columns 2 to 5.
    const struct {
        const char* Name;
        bool Underline, StrikeOut;
        TRect Clip;
        Art Expected;
    } cases[] = {
        {"underline", true, false, kAll, {"........", ".#...#..", ".#...#..", ".#...#..", "........", ".######."}},
        {"strike-out", false, true, kAll, {"........", ".#...#..", ".######.", ".#...#..", "........", "........"}},
        {"both, clipped", true, true, {2, 0, 6, 6}, {"........", ".....#..", "..####..", ".....#..", "........", "..####.."}},
    };
    TNullGlyphRenderer glyphs;
    for (const auto& c : cases) {
        TFontSpec font = Font5();
        font.Underline = c.Underline;
        font.StrikeOut = c.StrikeOut;
        TSurface s(8, 6, kPaper);
        glyphs.DrawLine(s.View(), c.Clip, 1, 0, font, "a b", kInk);
        EXPECT_EQ(ToArt(s), c.Expected) << c.Name;
    }
}

TEST(NullGlyphs, WidthCountsCodePointsNotBytes) {
    TNullGlyphRenderer glyphs;
    TFontSpec font = Font5();
    EXPECT_EQ(glyphs.TextWidth(font, ""), 0);
    EXPECT_EQ(glyphs.TextWidth(font, "a b"), 6);
    EXPECT_EQ(glyphs.TextWidth(font, "\xC4\x8D" "aj"), 6);           // "čaj": č is two bytes
    EXPECT_EQ(glyphs.TextWidth(font, "\xE2\x80\x9E" "x"), 4);        // a three-byte quotation mark
    font.Bold = true;
    // Bold widens the advance from 2 to 3 pixels, so two characters take 6.
    EXPECT_EQ(glyphs.TextWidth(font, "ab"), 6);
    // The reset also clears bold, so the smallest advance is measured on a plain font.
    font = {};
    font.PixelHeight = 1;
    EXPECT_EQ(glyphs.TextWidth(font, "ab"), 2);  // the advance never drops below one pixel
}

TEST(NullGlyphs, RejectsBadFontsAndMalformedText) {
    TNullGlyphRenderer glyphs;
    // A renderer takes positive heights up to its maximum. TFont accepts negative heights as
    // character heights, but in a TFontSpec a negative height is an error, for measuring text as
    // well as for the metrics.
    for (int height : {0, -13, TNullGlyphRenderer::MaxPixelHeight + 1, INT_MAX}) {
        TFontSpec font;
        font.PixelHeight = height;
        EXPECT_THROW(glyphs.Metrics(font), std::invalid_argument) << height;
        EXPECT_THROW(glyphs.TextWidth(font, "a"), std::invalid_argument) << height;
    }
    TSurface s(4, 4);
    // "a\x80" begins with a valid character, so a good start must not save a line that goes wrong
    // later. Measuring and drawing have to reject the same strings.
    for (const char* bad : {"\xC4", "a\x80", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xE2\x80"}) {
        EXPECT_THROW(glyphs.TextWidth(Font5(), bad), std::invalid_argument) << bad;
        EXPECT_THROW(glyphs.DrawLine(s.View(), kAll, 0, 0, Font5(), bad, kInk), std::invalid_argument) << bad;
    }
}

TEST(NullGlyphs, DrawsOneBoxPerCharacterAndNothingForASpace) {
    TNullGlyphRenderer glyphs;
    TFontSpec bold = Font5();
    bold.Bold = true;  // advance 3, so boxes are 2 wide
    TSurface s(12, 6, kPaper);
    // The clip cuts the last box in half and the top row of every box.
    glyphs.DrawLine(s.View(), {0, 2, 11, 6}, 1, 0, bold, "a b\xC4\x8Dx", kInk);
    // With an advance of 3 the characters start at columns 1, 4, 7, 10 and 13. The clip ends
    // before column 11, so č keeps column 10 alone, and the final x lies beyond the 12-pixel
    // surface. Row 1 is missing because the clip starts at row 2.
    EXPECT_EQ(ToArt(s), (Art{
                            "............",
                            "............",
                            ".##....##.#.",
                            ".##....##.#.",
                            "............",
                            "............",
                        }));
}

// ---------------------------------------------------------------------------------------------------
// Formatted text on pixels

struct TDrawCase {
    const char* Name;
    const char* Text;
    // Right and Bottom are exclusive: a rect from 2 to 5 shows columns 2, 3 and 4.
    TRect Rect;
    unsigned Format;
    TRect Clip;  // the target's clip
    // This counts the lines laid out, not the rows that end up visible, so three lines return 18
    // even on a surface 12 high.
    int Height;  // what DrawFormattedText returns
    Art Expected;
};

TEST(DrawText, LaysOutAlignsAndClips) {
    // The pictures follow from 2 pixels per character and 6 rows per line. For example, DT_BOTTOM
    // in a rect 11 high puts the line at 11 − 6 = 5 and its boxes on rows 6 to 8. A prefix
    // underline spans the letter's full advance of 2 pixels, one more than its box, which is why a
    // clip can cut it in half.
    const std::vector<TDrawCase> cases = {
        {"left, two lines", "ab\rc", {0, 0, 10, 12}, DT_LEFT, kAll, 12,
         {"..........", "#.#.......", "#.#.......", "#.#.......", "..........", "..........",
          "..........", "#.........", "#.........", "#.........", "..........", ".........."}},
        // (10 − 4) / 2 = 3 and (10 − 2) / 2 = 4.
        {"centred lines", "ab\rc", {0, 0, 10, 12}, DT_CENTER, kAll, 12,
         {"..........", "...#.#....", "...#.#....", "...#.#....", "..........", "..........",
          "..........", "....#.....", "....#.....", "....#.....", "..........", ".........."}},
        // (3 − 4) / 2 is 0, not −1: the text starts at the rect's left edge.
        {"centring truncates toward zero", "ab", {0, 0, 3, 12}, DT_CENTER, kAll, 6,
         {"..........", "#.#.......", "#.#.......", "#.#.......", "..........", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"right aligned", "ab\rc", {0, 0, 10, 12}, DT_RIGHT, kAll, 12,
         {"..........", "......#.#.", "......#.#.", "......#.#.", "..........", "..........",
          "..........", "........#.", "........#.", "........#.", "..........", ".........."}},
        // Line breaks vanish on a single line; the line's top is (12 − 6) / 2 = 3.
        {"single line centred both ways", "a\r\nb", {0, 0, 10, 12}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, kAll, 6,
         {"..........", "..........", "..........", "..........", "...#.#....", "...#.#....",
          "...#.#....", "..........", "..........", "..........", "..........", ".........."}},
        {"single line at the bottom", "ab", {0, 0, 10, 11}, DT_SINGLELINE | DT_BOTTOM, kAll, 6,
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "#.#.......", "#.#.......", "#.#.......", "..........", "..........", ".........."}},
        {"vertical centring needs a single line", "ab", {0, 0, 10, 12}, DT_VCENTER | DT_BOTTOM, kAll, 6,
         {"..........", "#.#.......", "#.#.......", "#.#.......", "..........", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        // Top = 2 + (3 − 6) / 2 = 1, above the rect; −3 / 2 truncates to −1, so the boxes fill rows 2..4.
        {"line taller than the rect starts above it", "ab", {0, 2, 10, 5}, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP,
         kAll, 6,
         {"..........", "..........", "#.#.......", "#.#.......", "#.#.......", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        // Top = 3 + (2 − 6) / 2 = 1: rows 2..4 are drawn, the rect keeps 3..4.
        {"part above the rect is clipped", "ab", {0, 3, 10, 5}, DT_SINGLELINE | DT_VCENTER, kAll, 6,
         {"..........", "..........", "..........", "#.#.......", "#.#.......", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        // Line tops −4, 2 and 8: the first line lies wholly above the surface.
        {"rect starting above the surface", "a\rb\rc", {0, -4, 10, 12}, DT_LEFT, kAll, 18,
         {"..........", "..........", "..........", "#.........", "#.........", "#.........",
          "..........", "..........", "..........", "#.........", "#.........", "#........."}},
        {"prefix underlines", "&ab", {0, 0, 10, 12}, DT_LEFT, kAll, 6,
         {"..........", "#.#.......", "#.#.......", "#.#.......", "..........", "##........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        // "abc" is 6 wide (the "&" takes no room), so x = 2 and b sits at 4.
        {"prefix in a centred line", "a&bc", {0, 0, 10, 12}, DT_CENTER, kAll, 6,
         {"..........", "..#.#.#...", "..#.#.#...", "..#.#.#...", "..........", "....##....",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"prefix before a two-byte letter", "&\xC4\x8Dx", {0, 0, 10, 12}, DT_LEFT, kAll, 6,
         {"..........", "#.#.......", "#.#.......", "#.#.......", "..........", "##........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"double ampersand and a final one", "a&&b&", {0, 0, 10, 12}, DT_LEFT, kAll, 6,
         {"..........", "#.#.#.....", "#.#.#.....", "#.#.#.....", "..........", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"no prefix", "&ab", {0, 0, 10, 12}, DT_NOPREFIX, kAll, 6,
         {"..........", "#.#.#.....", "#.#.#.....", "#.#.#.....", "..........", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"clipped to the rect", "&abcd", {2, 0, 5, 12}, DT_LEFT, kAll, 6,
         {"..........", "..#.#.....", "..#.#.....", "..#.#.....", "..........", "..##......",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"clipped to the rect, underline cut", "a&bcd", {2, 0, 5, 12}, DT_LEFT, kAll, 6,
         {"..........", "..#.#.....", "..#.#.....", "..#.#.....", "..........", "....#.....",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"no clip", "a&bcd", {2, 0, 5, 12}, DT_NOCLIP, kAll, 6,
         {"..........", "..#.#.#.#.", "..#.#.#.#.", "..#.#.#.#.", "..........", "....##....",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"no clip still keeps the target's clip", "abcd", {2, 0, 5, 12}, DT_NOCLIP, {0, 2, 7, 12}, 6,
         {"..........", "..........", "..#.#.#...", "..#.#.#...", "..........", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"rect and target clip together", "abcd", {2, 0, 5, 12}, DT_LEFT, {3, 0, 10, 12}, 6,
         {"..........", "....#.....", "....#.....", "....#.....", "..........", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
        // "ab cd" is exactly 10 wide and fits; "ab cd ef" would be 16.
        {"word break", "ab cd ef", {0, 0, 10, 12}, DT_WORDBREAK, kAll, 12,
         {"..........", "#.#...#.#.", "#.#...#.#.", "#.#...#.#.", "..........", "..........",
          "..........", "#.#.......", "#.#.......", "#.#.......", "..........", ".........."}},
        {"word break, centred", "ab cd ef", {0, 0, 10, 12}, DT_WORDBREAK | DT_CENTER, kAll, 12,
         {"..........", "#.#...#.#.", "#.#...#.#.", "#.#...#.#.", "..........", "..........",
          "..........", "...#.#....", "...#.#....", "...#.#....", "..........", ".........."}},
        // The spaces at the break take no room: both lines are 4 wide and end at the right edge.
        {"spaces at a break are dropped", "ab   cd", {0, 0, 6, 12}, DT_WORDBREAK | DT_RIGHT, kAll, 12,
         {"..........", "..#.#.....", "..#.#.....", "..#.#.....", "..........", "..........",
          "..........", "..#.#.....", "..#.#.....", "..#.#.....", "..........", ".........."}},
        {"word wider than the rect keeps its line", "abc de", {0, 0, 3, 12}, DT_WORDBREAK | DT_NOCLIP, kAll, 12,
         {"..........", "#.#.#.....", "#.#.#.....", "#.#.#.....", "..........", "..........",
          "..........", "#.#.......", "#.#.......", "#.#.......", "..........", ".........."}},
        {"no word break on a single line", "ab cd ef", {0, 0, 10, 12}, DT_WORDBREAK | DT_SINGLELINE, kAll, 6,
         {"..........", "#.#...#.#.", "#.#...#.#.", "#.#...#.#.", "..........", "..........",
          "..........", "..........", "..........", "..........", "..........", ".........."}},
    };
    TNullGlyphRenderer glyphs;
    for (const TDrawCase& c : cases) {
        // Each case starts on fresh paper, so ink from one cannot show up in the picture of the
        // next.
        TSurface s(10, 12, kPaper);
        const TTextTarget target{s.View(), c.Clip, &glyphs, Font5(), kInk, {}};
        // The layout takes the rect by reference and may write to it. A copy keeps the table
        // unchanged and gives the check below something to compare with.
        TRect rect = c.Rect;
        EXPECT_EQ(DrawFormattedText(target, c.Text, rect, c.Format), c.Height) << c.Name;
        EXPECT_EQ(rect, c.Rect) << c.Name << ": only DT_CALCRECT changes the rect";
        EXPECT_EQ(ToArt(s), c.Expected) << c.Name;
    }
}

// ---------------------------------------------------------------------------------------------------
// Which lines are drawn, with which text, where

// Records every line it is asked to draw, as "top:text".
class TRecordingGlyphs : public TNullGlyphRenderer {
public:
    // The list only grows, so each case needs a recorder of its own.
    std::vector<std::string> Lines;
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font, std::string_view text,
                  TColor color) override {
        // The text is stored as the layout passes it, after line breaks, prefixes and dropped
        // spaces have been removed. The top is the line's top, not the first row of its boxes.
        Lines.push_back(std::to_string(top) + ":" + std::string(text));
        // Passing the call on keeps the box font's own drawing and its checks in force.
        TNullGlyphRenderer::DrawLine(dst, clip, x, top, font, text, color);
    }
};

TEST(DrawText, SplitsLinesAndStripsPrefixes) {
    // Lines with no text still take up height but are never passed to DrawLine: "a\n\rb" has lines
    // at 0, 6 and 12, yet only the first and last are recorded. Prefix underlines leave no entry
    // either. In the accented word-break case each word is 2 characters, or 4 pixels, and just
    // fits the rect; counted in bytes it would be 8 and would not.
    const struct {
        const char* Text;
        unsigned Format;
        int RectWidth;
        int Height;
        std::vector<std::string> Lines;
    } cases[] = {
        {"a\rb", DT_LEFT, 100, 12, {"0:a", "6:b"}},
        {"a\r\nb", DT_LEFT, 100, 12, {"0:a", "6:b"}},
        {"a\nb", DT_LEFT, 100, 12, {"0:a", "6:b"}},
        {"a\n\rb", DT_LEFT, 100, 18, {"0:a", "12:b"}},  // LF then CR: two breaks
        {"a\r\rb", DT_LEFT, 100, 18, {"0:a", "12:b"}},
        {"a\r\n\r\nb", DT_LEFT, 100, 18, {"0:a", "12:b"}},
        {"a\r", DT_LEFT, 100, 12, {"0:a"}},  // a trailing break still starts an (empty) line
        {"", DT_LEFT, 100, 6, {}},
        {"a\r\nb\rc\nd", DT_SINGLELINE, 100, 6, {"0:abcd"}},
        {"&&x&y&", DT_LEFT, 100, 6, {"0:&xy"}},
        {"&&x&", DT_NOPREFIX, 100, 6, {"0:&&x&"}},
        {"x&\ry", DT_LEFT, 100, 12, {"0:x", "6:y"}},  // a final "&" is dropped at the end of each line
        {"&\xC4\x8Dx", DT_LEFT, 100, 6, {"0:\xC4\x8Dx"}},
        {"\xC4\x8D\xC4\x8D \xC5\x99\xC5\x99", DT_WORDBREAK, 4, 12, {"0:\xC4\x8D\xC4\x8D", "6:\xC5\x99\xC5\x99"}},
        {"ab cd\ref", DT_WORDBREAK, 4, 18, {"0:ab", "6:cd", "12:ef"}},
        {"  ab", DT_WORDBREAK, 100, 6, {"0:  ab"}},  // leading spaces of a paragraph stay
        {"ab   ", DT_WORDBREAK, 4, 6, {"0:ab"}},     // spaces left over at a break vanish
    };
    for (const auto& c : cases) {
        TRecordingGlyphs glyphs;
        // The surface is only 4 pixels high, but lines with tops at 6 and 12 must still be
        // recorded. The layout may therefore not skip a line because it falls outside the surface.
        TSurface s(4, 4);
        const TTextTarget target{s.View(), kAll, &glyphs, Font5(), kInk, {}};
        // Only the width varies, because it decides where words wrap. The height is far more than
        // any case needs.
        TRect rect{0, 0, c.RectWidth, 1000};
        EXPECT_EQ(DrawFormattedText(target, c.Text, rect, c.Format | DT_NOCLIP), c.Height) << c.Text;
        EXPECT_EQ(glyphs.Lines, c.Lines) << c.Text;
    }
}

// ---------------------------------------------------------------------------------------------------
// DT_CALCRECT

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
    // Left and Top stay put and the other two edges are measured from them. "ab\rcde" at (1, 2)
    // has a widest line of 6 and two lines, so it ends at 1 + 6 = 7 and 2 + 12 = 14. DT_VCENTER
    // and DT_CENTER do not shift the result. With DT_WORDBREAK the incoming width is also an
    // input, the width to wrap at, while the incoming height may be zero.
    const struct {
        const char* Text;
        unsigned Format;
        TRect Rect;
        TRect Expected;
    } cases[] = {
        {"ab\rcde", DT_LEFT, {1, 2, 100, 100}, {1, 2, 7, 14}},
        {"ab\rcde", DT_SINGLELINE | DT_VCENTER, {1, 2, 100, 100}, {1, 2, 11, 8}},
        {"&ab&&", DT_CENTER, {-5, -5, 0, 0}, {-5, -5, 1, 1}},
        {"&ab", DT_NOPREFIX, {0, 0, 0, 0}, {0, 0, 6, 6}},
        {"", DT_LEFT, {3, 3, 9, 9}, {3, 3, 3, 9}},
        {"ab\r", DT_LEFT, {0, 0, 0, 0}, {0, 0, 4, 12}},
        {"ab cd ef", DT_WORDBREAK, {0, 0, 10, 0}, {0, 0, 10, 12}},
        {"abc de", DT_WORDBREAK, {0, 0, 3, 0}, {0, 0, 6, 12}},  // the rect grows to the widest word
    };
    TNullGlyphRenderer glyphs;
    for (const auto& c : cases) {
        TSurface s(10, 10, kPaper);
        const TTextTarget target{s.View(), kAll, &glyphs, Font5(), kInk, {}};
        TRect rect = c.Rect;
        // The return value and the height of the updated rect must agree.
        EXPECT_EQ(DrawFormattedText(target, c.Text, rect, c.Format | DT_CALCRECT), c.Expected.Height()) << c.Text;
        EXPECT_EQ(rect, c.Expected) << c.Text;
        EXPECT_EQ(ToArt(s), Art(10, "..........")) << c.Text;
    }
}

// ---------------------------------------------------------------------------------------------------
// Bad input and far-away coordinates

TEST(DrawText, RejectsAMissingRendererAndMalformedText) {
    TSurface s(4, 4);
    TRect rect{0, 0, 4, 4};
    // The text and rect are valid here, so the missing renderer alone has to cause the error.
    EXPECT_THROW(DrawFormattedText(TTextTarget{s.View(), kAll, nullptr, Font5(), kInk, {}}, "a", rect, 0), std::invalid_argument);
    TNullGlyphRenderer glyphs;
    const TTextTarget target{s.View(), kAll, &glyphs, Font5(), kInk, {}};
    // Each format handles the text differently, and all must reject it, even DT_CALCRECT, which
    // draws nothing. The bad bytes come right after a prefix, on a second line, and after a valid
    // character at the very end.
    for (unsigned format : {0u, DT_NOPREFIX, DT_SINGLELINE, DT_CALCRECT, DT_WORDBREAK})
        for (const char* bad : {"&\xC4", "ok\r\x80", "\xC4\x8D\xC4"})
            EXPECT_THROW(DrawFormattedText(target, bad, rect, format), std::invalid_argument) << format << " " << bad;
}

TEST(DrawText, RectsAtTheEndsOfTheIntRangeDrawNothingAndDoNotOverflow) {
    TNullGlyphRenderer glyphs;
    // All the cases below share this surface. It has to stay blank throughout, since the wide rect
    // at the end is drawn on it too.
    TSurface s(10, 12, kPaper);
    const TTextTarget target{s.View(), kAll, &glyphs, Font5(), kInk, {}};
    // DT_NOCLIP matters here: clipping to the rect would hide text that a wrapped coordinate had
    // brought back onto the surface.
    for (unsigned format : {DT_CENTER | DT_NOCLIP, DT_RIGHT | DT_NOCLIP, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP,
                            DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP, DT_WORDBREAK | DT_NOCLIP}) {
        // Centring the 4-pixel "ab" in the first rect gives x = INT_MAX − 1 + (1 − 4) / 2 =
        // INT_MAX − 2, so the text's right end no longer fits in an int. The last rect is inside
        // out, which makes its width and height hugely negative.
        for (TRect rect : {TRect{INT_MAX - 1, 0, INT_MAX, 12}, TRect{INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1},
                           TRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN}}) {
            DrawFormattedText(target, "&ab\rcd", rect, format);
            EXPECT_EQ(ToArt(s), Art(12, "..........")) << format << " " << rect.Left << "," << rect.Top;
        }
    }
    // A rect spanning the whole range: x = INT_MIN + (2^32 − 1 − 8) / 2 = −5, so of "abcd" at −5, −3, −1
    // and 1 only the "d" shows.
    TRect wide{INT_MIN, 0, INT_MAX, 12};
    DrawFormattedText(target, "abcd", wide, DT_CENTER);
    // Row 1 is the top row of the boxes, so it is enough to show where each character landed.
    EXPECT_EQ(ToArt(s)[1], ".#........");
    // Text beyond the surface can simply go undrawn, but a measured rect has to be returned. Its
    // right edge would be INT_MAX − 1 + 4, which an int cannot hold, so the call throws instead of
    // giving a wrong rect.
    TRect far{INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX};
    EXPECT_THROW(DrawFormattedText(target, "ab", far, DT_CALCRECT), std::out_of_range);
}

// ---------------------------------------------------------------------------------------------------
// DrawTextA on a canvas handle

TEST(DrawTextA, DrawsWithEveryAttributeOfTheCanvasFont) {
    // Declared first, the application is destroyed last and so outlives the bitmap and its canvas.
    TNullApplication program;
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    // The brush colour is set before SetSize because the new pixels take it. Nothing else paints
    // the background that the expected picture shows as '.'.
    canvas.Brush().Color = kPaper;
    bitmap.SetSize(8, 6);
    TFont& font = canvas.Font();
    // A negative height is the character height, a positive one the whole cell's.
    font.SetHeight(-5);
    EXPECT_EQ(canvas.TextExtent("ab"), (TSize{4, 6}));
    font.SetHeight(6);
    // A cell of 6 holds character height 5 (4 + 2), so this is the same font as −5 and gives the
    // same extent.
    EXPECT_EQ(canvas.TextExtent("ab"), (TSize{4, 6}));
    font.SetHeight(15);
    // A cell of 15 gives character height 13, whose line is 10 + 5 = 15 high.
    EXPECT_EQ(canvas.TextHeight("ab"), 15);

    font.SetHeight(-5);
    font.SetColor(kInk);
    font.SetStyle({fsUnderline, fsStrikeOut});
    TRect r{1, 0, 8, 6};
    // A count of −1 takes the whole string. Height, colour and both line styles have to come from
    // the canvas font, as the call itself names none of them.
    DrawTextA(canvas.Handle(), "a b", -1, r, DT_LEFT);
    EXPECT_EQ(ToArt(*bitmap.Surface()), (Art{"........", ".#...#..", ".######.", ".#...#..", "........", ".######."}));

    EXPECT_THROW(font.SetCharset(2), std::invalid_argument) << "a symbol font's glyphs cannot be drawn from Unicode";
    EXPECT_NO_THROW(font.SetCharset(EASTEUROPE_CHARSET));
    EXPECT_EQ(font.Charset(), EASTEUROPE_CHARSET);
}

TEST(DrawTextA, CountsCharactersNotBytes) {
    TNullApplication program;
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().Color = kPaper;
    bitmap.SetSize(10, 6);
    canvas.Font().SetHeight(-5);  // each character advances 2, lines are 6 high
    // The first line is 13 characters long, so 26 pixels wide. The carriage return counts as the
    // 14th character, and the second line has 13 more.
    const std::string smile = "S úsměvem jde\rvšechno líp !";  // 27 characters, 33 bytes
    const struct {
        // The count is in characters, including the line break. −1 and counts beyond the end both
        // take the whole text. Zero leaves an empty text, which still measures one line of 6 rows
        // and no width.
        int Count;
        TRect Expected;  // the extent DT_CALCRECT gives
    } cases[] = {
        {27, {0, 0, 26, 12}}, {-1, {0, 0, 26, 12}}, {1000, {0, 0, 26, 12}},
        {15, {0, 0, 26, 12}},  // the second line holds one character
        {3, {0, 0, 6, 6}},     // "S ú": the third character is two bytes
        {0, {0, 0, 0, 6}},
    };
    for (const auto& c : cases) {
        TRect r{0, 0, 0, 0};
        EXPECT_EQ(DrawTextA(canvas.Handle(), smile, c.Count, r, DT_CALCRECT), c.Expected.Height()) << c.Count;
        EXPECT_EQ(r, c.Expected) << c.Count;
    }
    // The rect has room for all three letters, so a missing third one is due to the count and not
    // to clipping.
    TRect r{0, 0, 10, 6};
    canvas.Font().SetColor(kInk);
    DrawTextA(canvas.Handle(), "\xC4\x8D\xC4\x8D\xC4\x8D", 2, r, DT_LEFT);
    // Row 2 runs through the middle of the boxes. A third letter would show at column 4.
    EXPECT_EQ(ToArt(*bitmap.Surface())[2], "#.#.......") << "two of the three two-byte letters";
    // The second character is within the count and is cut short, so the call must fail.
    EXPECT_THROW(DrawTextA(canvas.Handle(), "a\xC4", 2, r, DT_LEFT), std::invalid_argument);
    EXPECT_NO_THROW(DrawTextA(canvas.Handle(), "a\xC4", 1, r, DT_LEFT)) << "bytes past the count are not read";
}

}  // namespace
