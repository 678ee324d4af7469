// The FreeType glyph renderer without a toolkit: the renderers' contract, and how its cached glyph bitmaps
// are placed and blended.
#include "platform/freetype/FreeTypeGlyphs.h"
#include "platform/freetype/HintedMetrics.h"
#include "tests/contract/GlyphRendererContract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TFreeTypeFont = contract::TOwnRenderer<TFreeTypeGlyphRenderer, true>;
INSTANTIATE_TYPED_TEST_SUITE_P(FreeType, GlyphRendererContract, TFreeTypeFont);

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

// Every pixel of a glyph's box becomes (paper * (255 - a) + ink * a) / 255 by its own coverage a,
// rounded to nearest, on any paper: checked against the glyph's coverage over a ground whose every
// pixel differs, for glyphs cut by the clip on either side as well.
TEST(FreeTypeGlyphs, EachPixelIsMixedByItsCoverageRoundedToNearest) {
    TFreeTypeGlyphRenderer glyphs;
    const TColor inks[] = {RGB(250, 40, 10), RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 254, 128)};
    struct TCase {
        int Em;
        bool Bold;
        char32_t Letter;
        int X;  // the pen; negative cuts the glyph at the left edge, near the width at the right
    };
    for (const TCase c : {TCase{40, false, U'W', 7}, TCase{23, true, U'&', -5}, TCase{61, false, U'g', 52}, TCase{9, false, U'e', 3}}) {
        const TFontSpec font{"Arial", c.Em, c.Bold};
        THintedMetrics metrics(glyphs.FacePath(font));
        const THintedMetrics::TBitmap cover = metrics.Bitmap(c.Em, metrics.Glyph(c.Em, c.Letter).Index);
        ASSERT_GT(cover.Width, 0);
        const int baseline = 2 + glyphs.Metrics(font).Ascent;
        for (const TColor ink : inks) {
            SCOPED_TRACE(std::to_string(c.Em) + " " + std::to_string(ink));
            TSurface paper(70, 90);
            for (int y = 0; y < paper.Height(); ++y)
                for (int x = 0; x < paper.Width(); ++x)
                    paper.At(x, y) = PixelOf(RGB((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * 91 + y * 7) & 255));
            TSurface drawn = paper;
            const char utf8[] = {static_cast<char>(c.Letter), 0};
            glyphs.DrawLine(drawn.View(), drawn.View().Rect(), c.X, 2, font, utf8, ink);
            for (int y = 0; y < paper.Height(); ++y)
                for (int x = 0; x < paper.Width(); ++x) {
                    const int cx = x - (c.X + cover.Left), cy = y - (baseline - cover.Top);
                    const int a = cx >= 0 && cx < cover.Width && cy >= 0 && cy < cover.Height
                                      ? cover.Coverage[static_cast<std::size_t>(cy) * cover.Width + cx]
                                      : 0;
                    const TColor from = ColorOf(paper.At(x, y));
                    const auto mix = [a](int p, int i) { return (p * (255 - a) + i * a + 127) / 255; };
                    const TColor expected = RGB(mix(GetRValue(from), GetRValue(ink)), mix(GetGValue(from), GetGValue(ink)),
                                                mix(GetBValue(from), GetBValue(ink)));
                    ASSERT_EQ(drawn.At(x, y), PixelOf(expected)) << x << "," << y << " coverage " << a;
                }
        }
    }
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
