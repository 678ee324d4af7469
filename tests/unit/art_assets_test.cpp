// Checks the committed pictures from make_art: the shared palette, how the smile frames fit over the
// portrait, and the icons and dedication picture. Their stored formats are in asset_table_test.cpp.
#include "framework/Dib.h"
#include "tests/unit/AssetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace asset_files;

TIndexedImage ReadBitmap(const std::string& name, TDibInfo* info = nullptr) {
    const TBytes bytes = ReadAsset(name);
    return ReadIndexedDib(bytes, info);
}

// Where the smile frames sit over the portrait.
constexpr int kFaceLeft = 37, kFaceTop = 23, kFaceWidth = 100, kFaceHeight = 191;

TEST(ArtAssets, PortraitAndFramesShareOnePalette) {
    const TIndexedImage portrait = ReadBitmap("portrait.bmp");
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadBitmap("smile" + std::to_string(i) + ".bmp").Palette, portrait.Palette);
    }
    // No entry of the shared table is wasted on a repeat.
    const std::set<TColor> distinct(portrait.Palette.begin(), portrait.Palette.end());
    EXPECT_EQ(distinct.size(), portrait.Palette.size());
}

TEST(ArtAssets, FirstFrameIsThePortraitsOwnFace) {
    const TIndexedImage portrait = ReadBitmap("portrait.bmp");
    const TIndexedImage frame = ReadBitmap("smile1.bmp");
    for (int y = 0; y < kFaceHeight; ++y)
        for (int x = 0; x < kFaceWidth; ++x)
            ASSERT_EQ(frame.Indices[y * kFaceWidth + x], portrait.Indices[(kFaceTop + y) * portrait.Width + kFaceLeft + x])
                << "at " << x << "," << y;
}

// Pixels that differ between two frames inside a box of frame coordinates.
int Changed(const TIndexedImage& a, const TIndexedImage& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += a.Indices[y * kFaceWidth + x] != b.Indices[y * kFaceWidth + x];
    return n;
}

TEST(ArtAssets, LaughingFramesRedrawTheHeadButKeepTheirEdge) {
    constexpr int kBand = 4;  // pixels along the frame's edge that must match the portrait
    // The mouth and the eyes, in frame coordinates.
    constexpr int kMouth[4] = {25, 92, 75, 122}, kEyes[4] = {20, 58, 80, 78};
    const TIndexedImage calm = ReadBitmap("smile1.bmp");
    TIndexedImage previous = calm;
    for (int i = 2; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const TIndexedImage frame = ReadBitmap("smile" + std::to_string(i) + ".bmp");
        for (int y = 0; y < kFaceHeight; ++y)
            for (int x = 0; x < kFaceWidth; ++x) {
                const bool edge = x < kBand || y < kBand || x >= kFaceWidth - kBand || y >= kFaceHeight - kBand;
                if (edge) {
                    ASSERT_EQ(frame.Indices[y * kFaceWidth + x], calm.Indices[y * kFaceWidth + x]) << "at " << x << "," << y;
                }
            }
        EXPECT_GT(Changed(frame, calm, kMouth[0], kMouth[1], kMouth[2], kMouth[3]), 150);
        // Each frame laughs more than the one before it.
        EXPECT_GT(Changed(frame, previous, kMouth[0], kMouth[1], kMouth[2], kMouth[3]), 50);
        previous = frame;
    }
    // By the last frame the eyes have narrowed too.
    EXPECT_GT(Changed(previous, calm, kEyes[0], kEyes[1], kEyes[2], kEyes[3]), 100);
}

// The colour of a pixel of an indexed picture.
TColor ColorAt(const TIndexedImage& image, int x, int y) { return image.Palette[image.Indices[y * image.Width + x]]; }

// Mean difference per channel (0..255) between a 1x picture and a variant of scale k reduced by averaging
// each k × k block.
double DifferenceReduced(const TIndexedImage& oneX, const TIndexedImage& variant, int k) {
    double total = 0;
    for (int y = 0; y < oneX.Height; ++y)
        for (int x = 0; x < oneX.Width; ++x) {
            const TColor want = ColorAt(oneX, x, y);
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const TColor c = ColorAt(variant, x * k + i, y * k + j);
                    sum[0] += GetRValue(c);
                    sum[1] += GetGValue(c);
                    sum[2] += GetBValue(c);
                }
            total += std::abs(sum[0] / double(k * k) - GetRValue(want)) + std::abs(sum[1] / double(k * k) - GetGValue(want)) +
                     std::abs(sum[2] / double(k * k) - GetBValue(want));
        }
    return total / (3.0 * oneX.Width * oneX.Height);
}

// The variants for finer screens are the same pictures drawn with more pixels: reduced, they are the 1x
// pictures up to the grain; the frames fit their own portrait as the 1x frames fit theirs.
TEST(ArtAssets, FinerVariantsAreTheSamePicturesAndTheirFramesFitTheirPortrait) {
    for (int k : {2}) {
        SCOPED_TRACE(k);
        const std::string suffix = "_" + std::to_string(k) + "x.bmp";
        const TIndexedImage portrait = ReadBitmap("portrait" + suffix);
        ASSERT_EQ(portrait.Width, 197 * k);
        EXPECT_LT(DifferenceReduced(ReadBitmap("portrait.bmp"), portrait, k), 6.0);
        const int band = 4 * k, width = kFaceWidth * k, height = kFaceHeight * k;
        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE(i);
            const std::string name = "smile" + std::to_string(i);
            const TIndexedImage frame = ReadBitmap(name + suffix);
            EXPECT_EQ(frame.Palette, portrait.Palette);
            EXPECT_LT(DifferenceReduced(ReadBitmap(name + ".bmp"), frame, k), 6.0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    if (!(x < band || y < band || x >= width - band || y >= height - band || i == 1)) continue;
                    ASSERT_EQ(frame.Indices[y * width + x],
                              portrait.Indices[(kFaceTop * k + y) * portrait.Width + kFaceLeft * k + x])
                        << "at " << x << "," << y;
                }
        }
        const TIndexedImage dedication = ReadBitmap("dedication" + suffix);
        EXPECT_LT(DifferenceReduced(ReadBitmap("dedication.bmp"), dedication, k), 6.0);
    }
}

TEST(ArtAssets, IconsAreOpaque32PixelSquares) {
    for (const char* name : {"mainicon.ico", "dialogicon.ico"}) {
        SCOPED_TRACE(name);
        const TBytes bytes = ReadAsset(name);
        const TSurface pixels = ReadIcon(bytes);
        EXPECT_EQ(pixels.Width(), 32);
        EXPECT_EQ(pixels.Height(), 32);
        const TIconImage icon = ParseIcon(bytes);
        EXPECT_TRUE(std::all_of(icon.Mask.begin(), icon.Mask.end(), [](std::uint8_t m) { return m == 0; }));
    }
}

TEST(ArtAssets, MainIconHasRedStripUnderThePicture) {
    const TSurface icon = ReadIcon(ReadAsset("mainicon.ico"));
    auto red = [](TPixel p) { return GetRValue(ColorOf(p)) > 150 && GetGValue(ColorOf(p)) < 40 && GetBValue(ColorOf(p)) < 40; };
    int redAbove = 0;
    for (int x = 0; x < 32; ++x) {
        EXPECT_TRUE(red(icon.At(x, 31))) << "bottom row at " << x;
        for (int y = 0; y < 24; ++y) redAbove += red(icon.At(x, y));
    }
    EXPECT_EQ(redAbove, 0);
}

TEST(ArtAssets, DialogIconUsesTheFixed884Palette) {
    const TBytes bytes = ReadAsset("dialogicon.ico");
    const TIconImage icon = ParseIcon(bytes);
    ASSERT_EQ(icon.Palette.size(), 256u);
    std::set<TColor> levels;
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b) {
                const TColor expected = RGB(r * 255 / 7, g * 255 / 7, b * 255 / 3);
                EXPECT_EQ(icon.Palette[r * 32 + g * 4 + b], expected) << r << "," << g << "," << b;
                levels.insert(expected);
            }
    const TSurface pixels = ReadIcon(bytes);
    for (TPixel p : pixels.Pixels()) EXPECT_TRUE(levels.count(ColorOf(p))) << std::hex << p;
}

TEST(ArtAssets, DedicationIsFramedOnSilver) {
    const TBytes bytes = ReadAsset("dedication.bmp");
    const TSurface s = ReadDib(bytes);
    ASSERT_EQ(s.Width(), 40);
    ASSERT_EQ(s.Height(), 40);
    // The frame's outer corners: (7, 1) to (32, 38).
    constexpr int kLeft = 7, kTop = 1, kRight = 32, kBottom = 38;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor c = ColorOf(s.At(x, y));
            const bool inFrame = x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
            if (!inFrame) {
                EXPECT_EQ(c, clSilver) << "ground at " << x << "," << y;
            } else if (y == kTop) {
                EXPECT_EQ(c, clBlack) << "top edge at " << x;
            } else if (y == kBottom) {
                EXPECT_EQ(c, RGB(64, 64, 64)) << "bottom edge at " << x;
            } else if (x == kLeft || x == kRight) {
                EXPECT_EQ(c, clGray) << "side edge at " << y;
            }
        }
    // Inside the frame there is a picture, not a flat fill.
    std::set<TColor> inside;
    for (int y = kTop + 1; y < kBottom; ++y)
        for (int x = kLeft + 1; x < kRight; ++x) inside.insert(ColorOf(s.At(x, y)));
    EXPECT_GT(inside.size(), 40u);
}

}  // namespace
