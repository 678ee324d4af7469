// The FreeType glyph renderer without a toolkit: how its cached glyph bitmaps are placed and blended.
#include "platform/freetype/FreeTypeGlyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TSurface Drawn(IGlyphRenderer& glyphs, const TFontSpec& font, const char* text, int x, TColor paper = clWhite,
               TColor ink = clBlack) {
    TSurface s(160, 50, paper);
    glyphs.DrawLine(s.View(), s.View().Rect(), x, 4, font, text, ink);
    return s;
}

// Edges are blended between paper and ink with one weight for all three channels, and the
// stems are solid ink.
TEST(FreeTypeGlyphs, EdgesBlendEachChannelByTheSameCoverage) {
    TFreeTypeGlyphRenderer glyphs;
    const TColor paper = RGB(10, 200, 250), ink = RGB(250, 40, 10);
    const TSurface s = Drawn(glyphs, {"Arial", 17}, "Hoax", 3, paper, ink);
    int solid = 0, partial = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const TColor c = ColorOf(s.At(x, y));
            if (c == paper) continue;
            if (c == ink) {
                ++solid;
                continue;
            }
            ++partial;
            // The share of ink each channel shows, which must agree to within rounding.
            const double r = (GetRValue(c) - 10.0) / 240, g = (200.0 - GetGValue(c)) / 160, b = (250.0 - GetBValue(c)) / 240;
            EXPECT_NEAR(r, g, 0.02) << x << "," << y;
            EXPECT_NEAR(r, b, 0.02) << x << "," << y;
            EXPECT_GT(r, 0);
            EXPECT_LT(r, 1);
        }
    EXPECT_GT(solid, 10) << "the stems are solid";
    EXPECT_GT(partial, 20) << "the glyphs are anti-aliased";
}

// A line's glyphs stand at the pen positions its measured advances give: each one drawn alone at its
// place gives the same pixels.
TEST(FreeTypeGlyphs, GlyphsStandWhereTheMeasuredAdvancesPutThem) {
    TFreeTypeGlyphRenderer glyphs;
    for (const TFontSpec& font : {TFontSpec{"Arial", 11}, TFontSpec{"Arial", 19, true}, TFontSpec{"Arial", 15, false, true}}) {
        SCOPED_TRACE(font.PixelHeight);
        const TSurface line = Drawn(glyphs, font, "HIH", 5);
        TSurface apart(160, 50, clWhite);
        int pen = 5;
        for (const char* c : {"H", "I", "H"}) {
            glyphs.DrawLine(apart.View(), apart.View().Rect(), pen, 4, font, c, clBlack);
            pen += glyphs.TextWidth(font, c);
        }
        EXPECT_EQ(line.Pixels(), apart.Pixels());
        EXPECT_NE(line.Pixels(), TSurface(160, 50, clWhite).Pixels());
    }
}

// Glyphs are kept per style and size: a renderer that has drawn every other font first draws each
// one exactly as a fresh renderer does, and the four styles all look different.
TEST(FreeTypeGlyphs, EachStyleAndSizeKeepsItsOwnGlyphs) {
    std::vector<TFontSpec> fonts;
    for (int style = 0; style < 4; ++style) fonts.push_back({"Arial", 16, (style & 1) != 0, (style & 2) != 0});
    fonts.push_back({"Arial", 17});
    TFontSpec cell{"Arial", 17};
    cell.CellHeight = true;  // a smaller em than 17 in a 17-pixel line
    fonts.push_back(cell);

    TFreeTypeGlyphRenderer shared;
    for (const TFontSpec& f : fonts) Drawn(shared, f, "Rag", 2);
    std::vector<TSurface> pictures;
    for (const TFontSpec& f : fonts) {
        TFreeTypeGlyphRenderer fresh;
        pictures.push_back(Drawn(fresh, f, "Rag", 2));
        EXPECT_EQ(Drawn(shared, f, "Rag", 2).Pixels(), pictures.back().Pixels())
            << f.PixelHeight << (f.Bold ? " bold" : "") << (f.Italic ? " italic" : "") << (f.CellHeight ? " cell" : "");
    }
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a].Pixels(), pictures[b].Pixels()) << a << " and " << b;
}

// Working out a line's height (at sizes beyond the line table) loads every glyph of the code page and
// keeps their advances: widths taken after it are those a renderer that never measured a line gives.
TEST(FreeTypeGlyphs, WidthsAreTheSameWhetherALineWasMeasuredFirstOrNot) {
    std::string text;
    for (char c = ' '; c < 0x7F; ++c) text += c;
    text += "ěščřžýáíéúůďťňĚŠČŘŽÝÁÍÉÚŮĎŤŇ„“–…";
    for (const TFontSpec& font : {TFontSpec{"Arial", 9}, TFontSpec{"Arial", 13, true}, TFontSpec{"Arial", 21, false, true},
                                  TFontSpec{"Arial", 40, true, true}, TFontSpec{"Arial", 150}}) {
        TFreeTypeGlyphRenderer lineFirst, widthsOnly;
        lineFirst.Metrics(font);
        for (std::size_t i = 0; i < text.size();) {
            std::size_t next = i + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            const std::string one = text.substr(i, next - i);
            EXPECT_EQ(lineFirst.TextWidth(font, one), widthsOnly.TextWidth(font, one)) << font.PixelHeight << " " << one;
            i = next;
        }
    }
}

}  // namespace
