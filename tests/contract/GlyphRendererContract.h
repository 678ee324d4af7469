// What every glyph renderer promises the framework, written once and run on each backend's renderer.
//
// A backend instantiates the suite with a type that has
//   static IGlyphRenderer& Glyphs();          the renderer under test, alive for the whole run
//   static constexpr bool RealFace;           true when glyphs have the shapes of a real face (letters
//                                             with descenders, accents that reach the cell's edges);
//                                             false for the box font, whose boxes all stand on one row
//   static constexpr int CellSlack;           with a real face: how many rows the alphabet's ink may
//                                             stop short of the cell's top and bottom (hinting)
// and writes INSTANTIATE_TYPED_TEST_SUITE_P(Name, GlyphRendererContract, TheType). A renderer that can be
// made on its own has that type in contract::TOwnRenderer.
#pragma once

#include "framework/Glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

namespace contract {

// Every printable character of the Central European code page, the program's whole alphabet.
inline const char* const CodePageLine =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "€‚„…†‡‰Š‹ŚŤŽŹ‘’“”•–—™š›śťžźˇ˘Ł¤Ą¦§¨©Ş«¬®Ż°±˛ł´µ¶·¸ąş»Ľ˝ľżŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"
    "ŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙";

// Czech letters, and pairs a kerning font would pull together (AV, To, Ty, LT).
inline const char* const CzechLine = "Žluťoučký kůň úpěl ďábelské ódy; AVATAR To Ty LT";

// The smallest rectangle holding every pixel that is not white; empty when there is none.
inline TRect InkBox(const TSurface& s) {
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != PixelOf(clWhite))
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    return box.Left == INT_MAX ? TRect{} : box;
}

// A renderer of type TRenderer made for the suite alone.
template <class TRenderer, bool Real, int Slack = 0>
struct TOwnRenderer {
    static IGlyphRenderer& Glyphs() {
        static TRenderer glyphs;
        return glyphs;
    }
    static constexpr bool RealFace = Real;
    static constexpr int CellSlack = Slack;
};

inline std::string Described(const TFontSpec& f) {
    return f.Name + " " + std::to_string(f.PixelHeight) + (f.Bold ? " bold" : "") + (f.CellHeight ? " cell" : "");
}

}  // namespace contract

template <class TBackend>
class GlyphRendererContract : public ::testing::Test {};

TYPED_TEST_SUITE_P(GlyphRendererContract);

// The layouts name their faces three ways; all three are one face.
TYPED_TEST_P(GlyphRendererContract, TheLayoutsFaceNamesAllMeasureAlike) {
    IGlyphRenderer& g = TypeParam::Glyphs();
    for (int px : {8, 11, 13, 24}) {
        const int arialCe = g.TextWidth({"Arial CE", px}, contract::CzechLine);
        EXPECT_GT(arialCe, 0) << px;
        for (const char* name : {"ARIAL CE", "Arial"}) EXPECT_EQ(g.TextWidth({name, px}, contract::CzechLine), arialCe) << name << " " << px;
        EXPECT_EQ(g.Metrics({"Arial", px}).Height(), g.Metrics({"Arial CE", px}).Height()) << px;
    }
}

TYPED_TEST_P(GlyphRendererContract, BoldIsWiderAndEmptyTextHasNoWidth) {
    IGlyphRenderer& g = TypeParam::Glyphs();
    EXPECT_GT(g.TextWidth({"Arial CE", 13, true}, contract::CzechLine), g.TextWidth({"Arial CE", 13}, contract::CzechLine));
    EXPECT_EQ(g.TextWidth({"Arial CE", 13}, ""), 0);
    EXPECT_EQ(g.TextWidth({"Arial CE", 13, true}, ""), 0);
}

// Where a line's ink lies tells whether measuring and drawing agree: inside its measured cell, from
// the pen to the measured width, standing on the baseline, in the colour asked for.
TYPED_TEST_P(GlyphRendererContract, DrawingKeepsToTheMeasuredCellInTheRequestedColour) {
    IGlyphRenderer& g = TypeParam::Glyphs();
    const int left = 20, top = 20;
    for (const TFontSpec& font : {TFontSpec{"Arial CE", 11}, TFontSpec{"Arial CE", 13}, TFontSpec{"Arial CE", 16, true},
                                  TFontSpec{"Arial", 24}, TFontSpec{"Arial CE", 27}}) {
        SCOPED_TRACE(contract::Described(font));
        const TTextMetrics m = g.Metrics(font);
        const int width = g.TextWidth(font, contract::CodePageLine);
        TSurface s(width + 2 * left, m.Height() + 2 * top, clWhite);
        g.DrawLine(s.View(), s.View().Rect(), left, top, font, contract::CodePageLine, clRed);
        const TRect ink = contract::InkBox(s);
        EXPECT_GE(ink.Top, top) << "ink above the cell";
        EXPECT_LE(ink.Bottom, top + m.Height()) << "ink below the cell";
        EXPECT_GE(ink.Left, left);
        EXPECT_LE(ink.Right, left + width + 1);
        if constexpr (TypeParam::RealFace) {
            // The cell is no taller than the alphabet's ink needs: its accents and descenders reach the edges.
            EXPECT_LE(ink.Top, top + TypeParam::CellSlack);
            EXPECT_GE(ink.Bottom, top + m.Height() - TypeParam::CellSlack);
        }
        bool solid = false;
        for (int y = ink.Top; y < ink.Bottom; ++y)
            for (int x = ink.Left; x < ink.Right; ++x) {
                const TPixel p = s.At(x, y);
                EXPECT_EQ(p >> 24, 0xFFu) << x << "," << y;
                if (p == PixelOf(clWhite)) continue;
                // Red on white: only green and blue fall with coverage.
                EXPECT_EQ(GetRValue(ColorOf(p)), 255u) << x << "," << y;
                solid = solid || p == PixelOf(clRed);
            }
        EXPECT_TRUE(solid) << "no pixel wholly in the ink colour";

        // Letters without descenders stand on the baseline, top + Ascent.
        TSurface flat(width + 2 * left, m.Height() + 2 * top, clWhite);
        g.DrawLine(flat.View(), flat.View().Rect(), left, top, font, "HIEFT", clBlack);
        EXPECT_EQ(contract::InkBox(flat).Bottom, top + m.Ascent);
    }
}

// A view into the middle of a bigger surface, a clip that reaches outside it, and text that starts
// left of it: only pixels inside both the view and the clip may change.
TYPED_TEST_P(GlyphRendererContract, DrawLineChangesOnlyPixelsInsideClipAndView) {
    IGlyphRenderer& g = TypeParam::Glyphs();
    const int viewX = 10, viewY = 10;
    struct TCase {
        TRect Clip;
        int X, Top;
        const char* Text;
    };
    for (const TCase c : {TCase{{-30, 5, 60, 200}, -15, 2, contract::CzechLine}, TCase{{-10, -10, 20, 12}, -3, 0, "WMWMWMWM"}}) {
        const TRect clip = c.Clip;
        TSurface big(120, 60, clWhite);
        const TSurfaceView v{&big.At(viewX, viewY), 100, 40, big.Width()};
        g.DrawLine(v, clip, c.X, c.Top, {"Arial CE", 24, true}, c.Text, clBlack);
        const TRect allowed = clip.Intersect(v.Rect()).Offset(viewX, viewY);
        int inked = 0;
        for (int y = 0; y < big.Height(); ++y)
            for (int x = 0; x < big.Width(); ++x) {
                ASSERT_EQ(big.At(x, y) >> 24, 0xFFu) << x << "," << y;
                if (big.At(x, y) == PixelOf(clWhite)) continue;
                ASSERT_TRUE(allowed.Contains(x, y)) << "pixel " << x << "," << y << " changed";
                ++inked;
            }
        EXPECT_GT(inked, 20) << "nothing drawn inside the clip";
    }
}

// Underline and strike-out run over the whole measured line, its trailing spaces included.
TYPED_TEST_P(GlyphRendererContract, UnderlineRunsUnderTheTrailingSpacesToo) {
    IGlyphRenderer& g = TypeParam::Glyphs();
    for (const bool strikeOut : {false, true}) {
        SCOPED_TRACE(strikeOut ? "strike-out" : "underline");
        const TFontSpec font{"Arial CE", 16, false, false, !strikeOut, strikeOut};
        const int word = g.TextWidth(font, "ab"), line = g.TextWidth(font, "ab     ");
        ASSERT_GT(line, word + 10);
        const TTextMetrics m = g.Metrics(font);
        TSurface s(line + 20, m.Height() + 10, clWhite);
        g.DrawLine(s.View(), s.View().Rect(), 5, 5, font, "ab     ", clBlack);
        bool ruled = false;
        for (int y = 5; y < 5 + m.Height(); ++y) ruled = ruled || s.At(5 + line - 2, y) != PixelOf(clWhite);
        EXPECT_TRUE(ruled) << "no rule at the last space";
        EXPECT_LE(contract::InkBox(s).Bottom, 5 + m.Height()) << "the rule leaves the cell";
    }
}

// A cell height becomes the largest character height whose line fits in it.
TYPED_TEST_P(GlyphRendererContract, CellHeightFitsTheLineIntoTheCell) {
    IGlyphRenderer& g = TypeParam::Glyphs();
    for (int cell : {12, 16, 30}) {
        TFontSpec font{"Arial CE", cell};
        font.CellHeight = true;
        const TTextMetrics m = g.Metrics(font);
        EXPECT_LE(m.Height(), cell) << cell;
        EXPECT_GE(m.Height(), cell - 3) << cell;
        EXPECT_LT(g.TextWidth(font, contract::CzechLine), g.TextWidth({"Arial CE", cell}, contract::CzechLine)) << cell;
    }
}

// Broken text and impossible sizes are refused, as everywhere in the framework, and draw nothing;
// pens far off the surface and an empty clip draw nothing and break nothing.
TYPED_TEST_P(GlyphRendererContract, WildInputIsRefusedOrHarmless) {
    IGlyphRenderer& g = TypeParam::Glyphs();
    for (const int height : {0, -13}) {
        EXPECT_THROW(g.Metrics({"Arial CE", height}), std::invalid_argument) << height;
        EXPECT_THROW(g.TextWidth({"Arial CE", height}, "a"), std::invalid_argument) << height;
    }
    TSurface s(30, 20, clWhite);
    for (const char* bad : {"bad \xC3(", "\xFF", "a\xE2", "\xC5\xFF\xE2"}) {
        EXPECT_THROW(g.TextWidth({"Arial CE", 12}, bad), std::invalid_argument) << bad;
        EXPECT_THROW(g.DrawLine(s.View(), s.View().Rect(), 0, 0, {"Arial CE", 12}, bad, clBlack), std::invalid_argument) << bad;
    }
    struct TPen {
        int X, Top;
    };
    for (const TPen p : {TPen{INT_MAX, 0}, TPen{0, INT_MAX}, TPen{0, INT_MIN}, TPen{INT_MIN, 0}, TPen{INT_MAX - 5, INT_MIN + 5},
                         TPen{INT_MIN + 5, 0}, TPen{0, -100}}) {
        g.DrawLine(s.View(), s.View().Rect(), p.X, p.Top, {"Arial CE", 12}, contract::CzechLine, clBlack);
        EXPECT_EQ(contract::InkBox(s), TRect{}) << p.X << "," << p.Top;
    }
    g.DrawLine(s.View(), {5, 5, 5, 5}, 0, 0, {"Arial CE", 12}, contract::CzechLine, clBlack);
    EXPECT_EQ(contract::InkBox(s), TRect{}) << "an empty clip";
}

REGISTER_TYPED_TEST_SUITE_P(GlyphRendererContract, TheLayoutsFaceNamesAllMeasureAlike, BoldIsWiderAndEmptyTextHasNoWidth,
                            DrawingKeepsToTheMeasuredCellInTheRequestedColour, DrawLineChangesOnlyPixelsInsideClipAndView,
                            UnderlineRunsUnderTheTrailingSpacesToo, CellHeightFitsTheLineIntoTheCell,
                            WildInputIsRefusedOrHarmless);
