// Checks the committed pictures from make_art: their formats, the shared palette, how the smile frames fit
// over the portrait, and the icons and dedication picture.
#include "framework/Dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes ReadAsset(const std::string& name) {
    const std::string path = std::string(SMIRALUM_SOURCE_DIR "/assets/") + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t Le(const TBytes& b, std::size_t pos, int size) {
    if (pos + size > b.size()) throw std::runtime_error("icon data ends early");
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[pos + i];
    return v;
}

// What an icon file holds, read straight from its bytes: the reader under test only hands back pixels,
// and the palette and AND mask are part of what we promise.
struct TIconImage {
    int Width = 0, Height = 0, Bits = 0, PaletteEntries = 0;
    std::uint32_t Compression = 0;
    std::vector<TColor> Palette;
    TBytes Mask;  // the AND mask rows, as stored
};

TIconImage ParseIcon(const TBytes& b) {
    if (Le(b, 0, 2) != 0 || Le(b, 2, 2) != 1 || Le(b, 4, 2) != 1) throw std::runtime_error("not a one-image icon");
    const std::size_t at = Le(b, 18, 4);
    TIconImage icon;
    icon.Width = static_cast<int>(Le(b, at + 4, 4));
    icon.Height = static_cast<int>(Le(b, at + 8, 4)) / 2;  // the stored height counts the mask too
    icon.Bits = static_cast<int>(Le(b, at + 14, 2));
    icon.Compression = Le(b, at + 16, 4);
    const std::uint32_t used = Le(b, at + 32, 4);
    icon.PaletteEntries = used ? static_cast<int>(used) : 1 << icon.Bits;
    const std::size_t table = at + Le(b, at, 4);
    for (int i = 0; i < icon.PaletteEntries; ++i)
        icon.Palette.push_back(RGB(b.at(table + 4 * i + 2), b.at(table + 4 * i + 1), b.at(table + 4 * i)));
    const std::size_t xorRow = (static_cast<std::size_t>(icon.Width) * icon.Bits + 31) / 32 * 4;
    const std::size_t andRow = (static_cast<std::size_t>(icon.Width) + 31) / 32 * 4;
    const std::size_t mask = table + 4 * icon.PaletteEntries + xorRow * icon.Height;
    if (mask + andRow * icon.Height > b.size()) throw std::runtime_error("icon mask ends early");
    icon.Mask.assign(b.begin() + static_cast<std::ptrdiff_t>(mask), b.begin() + static_cast<std::ptrdiff_t>(mask + andRow * icon.Height));
    return icon;
}

struct TAssetFormat {
    const char* Name;
    int Width, Height, Bits, PaletteEntries;
    std::uint32_t Compression;
};

const TAssetFormat kAssets[] = {
    {"portrait.bmp", 197, 304, 8, 221, BI_RGB}, {"smile1.bmp", 100, 191, 8, 221, BI_RGB},
    {"smile2.bmp", 100, 191, 8, 221, BI_RGB},   {"smile3.bmp", 100, 191, 8, 221, BI_RGB},
    {"smile4.bmp", 100, 191, 8, 221, BI_RGB},   {"smile5.bmp", 100, 191, 8, 221, BI_RGB},
    {"smile6.bmp", 100, 191, 8, 221, BI_RGB},   {"dedication.bmp", 40, 40, 8, 128, BI_RGB},
    {"mainicon.ico", 32, 32, 8, 256, BI_RGB},   {"dialogicon.ico", 32, 32, 8, 256, BI_RGB},
};

bool IsIcon(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".ico"; }

TIndexedImage ReadBitmap(const std::string& name, TDibInfo* info = nullptr) {
    const TBytes bytes = ReadAsset(name);
    return ReadIndexedDib(bytes, info);
}

// Where the smile frames sit over the portrait.
constexpr int kFaceLeft = 37, kFaceTop = 23, kFaceWidth = 100, kFaceHeight = 191;

TEST(ArtAssets, EveryPictureHasItsStoredFormat) {
    for (const TAssetFormat& a : kAssets) {
        SCOPED_TRACE(a.Name);
        if (IsIcon(a.Name)) {
            const TIconImage icon = ParseIcon(ReadAsset(a.Name));
            EXPECT_EQ(icon.Width, a.Width);
            EXPECT_EQ(icon.Height, a.Height);
            EXPECT_EQ(icon.Bits, a.Bits);
            EXPECT_EQ(icon.PaletteEntries, a.PaletteEntries);
            EXPECT_EQ(icon.Compression, a.Compression);
            continue;
        }
        TDibInfo info;
        const TIndexedImage image = ReadBitmap(a.Name, &info);
        EXPECT_EQ(info.Width, a.Width);
        EXPECT_EQ(info.Height, a.Height);
        EXPECT_EQ(info.BitsPerPixel, a.Bits);
        EXPECT_EQ(info.PaletteEntries, a.PaletteEntries);
        EXPECT_EQ(image.Palette.size(), static_cast<std::size_t>(a.PaletteEntries));
        EXPECT_EQ(info.Compression, a.Compression);
        EXPECT_FALSE(info.TopDown);
        EXPECT_EQ(image.Indices.size(), static_cast<std::size_t>(a.Width) * a.Height);
    }
}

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
