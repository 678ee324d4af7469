// The committed push-button bitmaps: where the disc lies, the pressed picture, the shadows.
#include "framework/Dib.h"
#include "tests/unit/AssetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TButtonCase {
    const char* File;
    TColor Ground;
    bool Pressed;
    int DiscLeft, DiscTop, DiscRight, DiscBottom;  // inclusive pixel bounds of the disc
};

const TButtonCase kButtons[] = {
    {"button1a.bmp", RGB(255, 255, 255), false, 1, 1, 27, 28},
    {"button1b.bmp", RGB(255, 255, 255), true, 5, 6, 31, 33},
    {"button2a.bmp", RGB(189, 189, 189), false, 1, 0, 27, 29},
    {"button2b.bmp", RGB(189, 189, 189), true, 5, 5, 31, 34},
};

TSurface LoadButton(const char* name) { return ReadDib(asset_files::ReadAsset(name)); }

TEST(ButtonBitmaps, ShowTheDiscWhereTheButtonExpectsIt) {
    for (const auto& c : kButtons) {
        SCOPED_TRACE(c.File);
        const TSurface s = LoadButton(c.File);
        ASSERT_EQ(s.Width(), 37);
        ASSERT_EQ(s.Height(), 41);
        const auto color = [&](int x, int y) { return ColorOf(s.At(x, y)); };
        // The corners are ground, so the button sits on its window without a seam.
        EXPECT_EQ(color(0, 0), c.Ground);
        EXPECT_EQ(color(36, 0), c.Ground);
        EXPECT_EQ(color(0, 40), c.Ground);
        EXPECT_EQ(color(36, 40), c.Ground);
        // Black pixels (full coverage) span the disc's extent; antialiased edges are greys between.
        TRect black{37, 41, -1, -1};
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 37; ++x)
                if (color(x, y) == clBlack) black = black.Union(TRect{x, y, x + 1, y + 1});
        EXPECT_GE(black.Left, c.DiscLeft);
        EXPECT_LE(black.Right - 1, c.DiscRight);
        EXPECT_GE(black.Top, c.DiscTop);
        EXPECT_LE(black.Bottom - 1, c.DiscBottom);
        EXPECT_GE(black.Width(), 27 - 4);
        EXPECT_GE(black.Height(), c.DiscBottom - c.DiscTop + 1 - 4);
        // Nothing but ground left of and above the disc.
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 37; ++x)
                if (x < c.DiscLeft || y < c.DiscTop) {
                    ASSERT_EQ(color(x, y), c.Ground) << x << "," << y;
                }
        // The disc reaches its first column and row.
        bool leftEdge = false, topEdge = false;
        for (int i = 0; i < 41; ++i) leftEdge |= color(c.DiscLeft, i) != c.Ground;
        for (int i = 0; i < 37; ++i) topEdge |= color(i, c.DiscTop) != c.Ground;
        EXPECT_TRUE(leftEdge);
        EXPECT_TRUE(topEdge);
        // Column 16 is what the button stretches: it must cross the whole disc in black.
        for (int y = c.DiscTop + 1; y < c.DiscBottom; ++y) EXPECT_EQ(color(16, y), clBlack) << "row " << y;
    }
}

TEST(ButtonBitmaps, PressedDiscIsTheReleasedOneMovedWithoutShadow) {
    for (int set = 0; set < 2; ++set) {
        const TButtonCase& up = kButtons[2 * set];
        const TButtonCase& down = kButtons[2 * set + 1];
        SCOPED_TRACE(up.File);
        const TSurface a = LoadButton(up.File), b = LoadButton(down.File);
        // Every black pixel of the released disc is black 4 right and 5 down in the pressed one, and back.
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 37; ++x) {
                const bool blackA = ColorOf(a.At(x, y)) == clBlack;
                const bool blackB = x >= 4 && y >= 5 && ColorOf(b.At(x, y)) == clBlack;
                if (x + 4 < 37 && y + 5 < 41) {
                    ASSERT_EQ(blackA, ColorOf(b.At(x + 4, y + 5)) == clBlack) << x << "," << y;
                }
                if (blackB) {
                    ASSERT_EQ(ColorOf(a.At(x - 4, y - 5)), clBlack) << x << "," << y;
                }
            }
        // Pressed: nothing outside the disc's box, and the picture is symmetric about the disc's middle,
        // which a shadow on one side would break.
        const int cx2 = down.DiscLeft + down.DiscRight, cy2 = down.DiscTop + down.DiscBottom;
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 37; ++x) {
                const TColor c = ColorOf(b.At(x, y));
                if (x < down.DiscLeft || x > down.DiscRight || y < down.DiscTop || y > down.DiscBottom) {
                    ASSERT_EQ(c, down.Ground) << x << "," << y;
                } else {
                    ASSERT_EQ(c, ColorOf(b.At(cx2 - x, y))) << x << "," << y;
                    ASSERT_EQ(c, ColorOf(b.At(x, cy2 - y))) << x << "," << y;
                }
            }
        // Released: a shadow below and to the right of the disc, darker than the ground, fading out
        // before the bitmap's right and bottom edges.
        const auto darkness = [&](int x, int y) {
            const TColor c = ColorOf(a.At(x, y));
            return static_cast<int>(GetRValue(up.Ground) + GetGValue(up.Ground) + GetBValue(up.Ground)) -
                   static_cast<int>(GetRValue(c) + GetGValue(c) + GetBValue(c));
        };
        EXPECT_GT(darkness(16, up.DiscBottom + 2), 30) << "shadow under column 16";
        EXPECT_GT(darkness(up.DiscRight + 2, 20), 30) << "shadow right of the disc";
        EXPECT_GT(darkness(16, up.DiscBottom + 2), darkness(16, 38)) << "fades downwards";
        EXPECT_GT(darkness(up.DiscRight + 2, 20), darkness(35, 20)) << "fades to the right";
        EXPECT_EQ(darkness(16, 40), 0);
        EXPECT_EQ(darkness(36, 20), 0);
    }
}

TEST(ButtonBitmaps, ShadowsAreGreyOnGreyAndFaintBluishOnWhite) {
    const TSurface white = LoadButton("button1a.bmp"), grey = LoadButton("button2a.bmp");
    int bluish = 0, darkestWhite = 255 * 3, darkestGrey = 255 * 3;
    // Outside the disc's box only the shadow differs from the ground.
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 37; ++x) {
            if (x <= 28 && y <= 30) continue;
            const TColor w = ColorOf(white.At(x, y)), g = ColorOf(grey.At(x, y));
            EXPECT_EQ(GetRValue(g), GetGValue(g));
            EXPECT_EQ(GetGValue(g), GetBValue(g));
            EXPECT_EQ(GetRValue(w), GetGValue(w));
            EXPECT_GE(GetBValue(w), GetGValue(w));
            bluish += GetBValue(w) > GetGValue(w);
            darkestWhite = std::min<int>(darkestWhite, GetRValue(w) + GetGValue(w) + GetBValue(w));
            darkestGrey = std::min<int>(darkestGrey, GetRValue(g) + GetGValue(g) + GetBValue(g));
        }
    EXPECT_GT(bluish, 20);
    // The white set's shadow is lighter than the grey set's, also relative to its ground.
    EXPECT_LT(255 * 3 - darkestWhite, 189 * 3 - darkestGrey);
}

}  // namespace
