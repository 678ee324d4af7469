// The GDI glyph renderer: which face stands for a name, and that drawing keeps to what was measured.
#include "platform/win32/Win32Glyphs.h"
#include "tests/win32/backend/Win32TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

// Czech letters with the code page's tallest accents and deepest descenders.
const char* const CzechLine = "Žluťoučký kůň úpěl ďábelské ódy; ŠČŘ gjpqy";

// Every character of the Central European code page, as Windows maps its bytes.
std::string CodePageLine() {
    std::string bytes;
    for (int b = 0x21; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0xA0) bytes.push_back(static_cast<char>(b));
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(1250, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), static_cast<int>(wide.size()))));
    return win32::Narrow(wide);
}

TWin32GlyphRenderer& Glyphs() {
    static TWin32GlyphRenderer glyphs;
    return glyphs;
}

// The smallest rectangle holding every pixel that is not white.
TRect InkBox(const TSurface& s) {
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != PixelOf(clWhite)) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    return box.Left == INT_MAX ? TRect{} : box;
}

TEST(Win32Glyphs, TheLayoutsFaceNamesAllMeanOneFaceAndAnUnknownNameGetsTheStandIn) {
    TWin32GlyphRenderer& g = Glyphs();
    EXPECT_EQ(g.FaceFor("Arial CE"), g.FaceFor("ARIAL CE"));
    EXPECT_TRUE(g.IsStandIn("No Such Face Anywhere"));
    EXPECT_EQ(g.FaceFor("No Such Face Anywhere"), L"Liberation Sans");
    EXPECT_TRUE(g.IsStandIn(""));
    // Whatever face Windows has for them, the three names measure alike.
    for (int px : {8, 11, 13, 24}) {
        const int arialCe = g.TextWidth({"Arial CE", px}, CzechLine);
        EXPECT_EQ(g.TextWidth({"ARIAL CE", px}, CzechLine), arialCe) << px;
        EXPECT_EQ(g.TextWidth({"Arial", px}, CzechLine), arialCe) << px;
        EXPECT_GT(arialCe, 0);
    }
}

TEST(Win32Glyphs, BoldIsWiderAndEmptyTextHasNoWidth) {
    TWin32GlyphRenderer& g = Glyphs();
    EXPECT_GT(g.TextWidth({"Arial CE", 13, true}, CzechLine), g.TextWidth({"Arial CE", 13}, CzechLine));
    EXPECT_EQ(g.TextWidth({"Arial CE", 13}, ""), 0);
}

// Where a line's ink lies tells whether measuring and drawing agree: inside its cell, from the
// pen position to its measured width, in the colour asked for.
TEST(Win32Glyphs, DrawingKeepsToTheMeasuredCellInTheRequestedColour) {
    TWin32GlyphRenderer& g = Glyphs();
    for (int px : {11, 16, 27}) {
        const TFontSpec font{"Arial CE", px};
        const TTextMetrics m = g.Metrics(font);
        const std::string line = CodePageLine();
        const int width = g.TextWidth(font, line);
        TSurface s(width + 40, m.Height() + 40, clWhite);
        g.DrawLine(s.View(), s.View().Rect(), 20, 20, font, line, clRed);
        const TRect ink = InkBox(s);
        SCOPED_TRACE("pixel height " + std::to_string(px));
        EXPECT_GE(ink.Top, 20) << "accents above the cell";
        EXPECT_LE(ink.Bottom, 20 + m.Height()) << "descenders below the cell";
        EXPECT_GE(ink.Left, 20);
        EXPECT_LE(ink.Right, 20 + width + 1);
        // The cell is no taller than the code page's ink needs: its extremes reach the cell's edges.
        EXPECT_LE(ink.Top, 20 + 1);
        EXPECT_GE(ink.Bottom, 20 + m.Height() - 1);
        bool solid = false;
        for (int y = ink.Top; y < ink.Bottom; ++y)
            for (int x = ink.Left; x < ink.Right; ++x) {
                const TPixel p = s.At(x, y);
                if (p == PixelOf(clWhite)) continue;
                // Red on white: only green and blue fall with coverage.
                EXPECT_EQ(GetRValue(ColorOf(p)), 255u);
                solid = solid || p == PixelOf(clRed);
            }
        EXPECT_TRUE(solid) << "no pixel wholly in the ink colour";
    }
}

// Underline and strike-out run over the whole measured line, spaces included.
TEST(Win32Glyphs, UnderlineRunsUnderTheTrailingSpacesToo) {
    TWin32GlyphRenderer& g = Glyphs();
    const TFontSpec font{"Arial CE", 16, false, false, true};
    const int word = g.TextWidth(font, "ab"), line = g.TextWidth(font, "ab     ");
    ASSERT_GT(line, word + 10);
    const TTextMetrics m = g.Metrics(font);
    TSurface s(line + 20, m.Height() + 10, clWhite);
    g.DrawLine(s.View(), s.View().Rect(), 5, 5, font, "ab     ", clBlack);
    bool ruled = false;
    for (int y = 5; y < 5 + m.Height(); ++y) ruled = ruled || s.At(5 + line - 2, y) != PixelOf(clWhite);
    EXPECT_TRUE(ruled) << "no underline under the last space";
}

// A cell height becomes the largest character height whose line fits in it.
TEST(Win32Glyphs, CellHeightFitsTheLineIntoTheCell) {
    TWin32GlyphRenderer& g = Glyphs();
    for (int cell : {12, 16, 30}) {
        TFontSpec font{"Arial CE", cell};
        font.CellHeight = true;
        const TTextMetrics m = g.Metrics(font);
        EXPECT_LE(m.Height(), cell) << cell;
        EXPECT_GE(m.Height(), cell - 3) << cell;
        EXPECT_LT(g.TextWidth(font, CzechLine), g.TextWidth({"Arial CE", cell}, CzechLine)) << cell;
    }
}

// A view into the middle of a bigger surface, a clip that reaches outside it, and text that starts
// left of it: only pixels inside both the view and the clip may change.
TEST(Win32Glyphs, DrawLineChangesOnlyPixelsInsideClipAndView) {
    TWin32GlyphRenderer& g = Glyphs();
    TSurface big(120, 60, clWhite);
    TSurfaceView view{&big.At(10, 10), 100, 40, big.Width()};
    const TRect clip{-30, 5, 60, 200};
    g.DrawLine(view, clip, -15, 2, {"Arial CE", 24, true}, CzechLine, clBlack);
    bool inked = false;
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x) {
            const bool inside = x >= 10 && x < 70 && y >= 15 && y < 50;
            if (big.At(x, y) == PixelOf(clWhite)) continue;
            ASSERT_TRUE(inside) << "pixel " << x << "," << y << " changed";
            inked = true;
        }
    EXPECT_TRUE(inked);
}

TEST(Win32Glyphs, WildInputIsRefusedOrHarmless) {
    TWin32GlyphRenderer& g = Glyphs();
    EXPECT_THROW(g.Metrics({"Arial CE", 0}), std::invalid_argument);
    EXPECT_THROW(g.TextWidth({"Arial CE", 1001}, "a"), std::invalid_argument);
    EXPECT_THROW(g.TextWidth({"Arial CE", 12}, "bad \xC3("), std::invalid_argument);
    TSurface s(20, 20, clWhite);
    EXPECT_THROW(g.DrawLine(s.View(), s.View().Rect(), 0, 0, {"Arial CE", 12}, "\xFF", clBlack), std::invalid_argument);
    EXPECT_THROW(g.DrawLine({s.View().Pixels, 20, 20, 10}, s.View().Rect(), 0, 0, {"Arial CE", 12}, "a", clBlack),
                 std::invalid_argument);
    // Far off the surface, or an empty clip: nothing drawn, nothing broken.
    g.DrawLine(s.View(), s.View().Rect(), INT_MAX - 5, INT_MIN + 5, {"Arial CE", 12}, CzechLine, clBlack);
    g.DrawLine(s.View(), s.View().Rect(), INT_MIN + 5, 0, {"Arial CE", 12}, CzechLine, clBlack);
    g.DrawLine(s.View(), {5, 5, 5, 5}, 0, 0, {"Arial CE", 12}, CzechLine, clBlack);
    EXPECT_EQ(InkBox(s), TRect{});
}

}  // namespace
