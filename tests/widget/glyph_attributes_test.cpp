// The real face with every attribute a font carries: cell heights, underline and strike-out.
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of a surface holding any pixel other than white.
std::vector<int> InkedRows(const TSurface& s) {
    std::vector<int> rows;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != PixelOf(clWhite)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(QtGlyphAttributes, ACellHeightIsTheWholeLineWithTheLargestCharacterHeightThatFits) {
    IGlyphRenderer& glyphs = TestGlyphs();
    for (int em : {11, 13, 17, 24}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::to_string(em) + (bold ? " bold" : ""));
            TFontSpec character{"Arial CE", em, bold};
            const int line = glyphs.Metrics(character).Height();
            TFontSpec cell = character;
            cell.PixelHeight = line;
            cell.CellHeight = true;
            // The character height whose line is exactly that cell, or a larger one with the same line.
            EXPECT_EQ(glyphs.Metrics(cell).Height(), line);
            EXPECT_GE(glyphs.TextWidth(cell, "Smiralum"), glyphs.TextWidth(character, "Smiralum"));
            character.PixelHeight = em + 1;
            if (glyphs.Metrics(character).Height() > line) {
                EXPECT_EQ(glyphs.TextWidth(cell, "Smiralum"), glyphs.TextWidth({"Arial CE", em, bold}, "Smiralum"));
            }
            cell.PixelHeight = line - 1;
            EXPECT_LT(glyphs.Metrics(cell).Height(), line) << "a smaller cell takes a smaller character";
        }
    }
}

TEST(QtGlyphAttributes, UnderlineAndStrikeOutAreDrawnAcrossTheLineInsideItsCell) {
    IGlyphRenderer& glyphs = TestGlyphs();
    TFontSpec font{"Arial CE", 17};
    const TTextMetrics m = glyphs.Metrics(font);
    const int top = 3;
    const auto draw = [&](const TFontSpec& f, const char* text) {
        TSurface s(80, 30, clWhite);
        glyphs.DrawLine(s.View(), s.View().Rect(), 2, top, f, text, clBlack);
        return s;
    };
    // Spaces leave no ink of their own, so whatever is drawn is a line.
    EXPECT_TRUE(InkedRows(draw(font, "    ")).empty());
    const int width = glyphs.TextWidth(font, "    ");

    TFontSpec underlined = font;
    underlined.Underline = true;
    const TSurface under = draw(underlined, "    ");
    const std::vector<int> underRows = InkedRows(under);
    ASSERT_FALSE(underRows.empty());
    EXPECT_GT(underRows.front(), top + m.Ascent - 1) << "below the baseline";
    EXPECT_LE(underRows.back(), top + m.Height() - 1) << "inside the cell";
    EXPECT_NE(under.At(2, underRows.front()), PixelOf(clWhite));
    EXPECT_NE(under.At(2 + width - 1, underRows.front()), PixelOf(clWhite)) << "across the whole line";
    EXPECT_EQ(under.At(2 + width, underRows.front()), PixelOf(clWhite)) << "and no further";

    TFontSpec struck = font;
    struck.StrikeOut = true;
    const std::vector<int> struckRows = InkedRows(draw(struck, "    "));
    ASSERT_FALSE(struckRows.empty());
    EXPECT_GT(struckRows.front(), top);
    EXPECT_LT(struckRows.back(), top + m.Ascent - 1) << "above the baseline";

    // The lines come with the text, and leave its glyphs as they were.
    const TSurface plain = draw(font, "Hx");
    const TSurface both = draw([&] {
        TFontSpec f = underlined;
        f.StrikeOut = true;
        return f;
    }(), "Hx");
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x)
            if (plain.At(x, y) != PixelOf(clWhite)) {
                EXPECT_NE(both.At(x, y), PixelOf(clWhite)) << x << "," << y;
            }
}

}  // namespace
