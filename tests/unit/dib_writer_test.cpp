// The bitmap and icon writers (tools/lib) read back by the reader: round trips, the RLE8 encoder's bytes, refusals.
#include "framework/Dib.h"
#include "tests/support/HandBuiltDib.h"
#include "tools/lib/DibWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace hand_built_dib;

TEST(DibWriter, RoundTripsKeepIndicesPaletteAndResolution) {
    const TRoundTripCase cases[] = {
        {1, 1, 8, 1, BI_RGB},    {5, 3, 8, 20, BI_RGB},  {6, 2, 8, 256, BI_RGB}, {13, 7, 4, 16, BI_RGB},
        {3, 5, 4, 5, BI_RGB},    {33, 4, 1, 2, BI_RGB},  {1, 1, 8, 3, BI_RLE8},  {7, 4, 8, 9, BI_RLE8},
        {37, 41, 8, 200, BI_RLE8}, {600, 3, 8, 2, BI_RLE8}, {301, 5, 8, 256, BI_RLE8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " " + std::to_string(c.Bpp) +
                     " bits, compression " + std::to_string(c.Compression));
        TIndexedImage img = PatternImage(c.Width, c.Height, c.Bpp, c.PaletteSize);
        img.PixelsPerMeter = 2835 + c.Width;
        const Bytes file = WriteDibFile(img, c.Compression);

        // The headers a strict reader relies on.
        const std::uint32_t offBits = 54 + 4 * c.PaletteSize;
        ASSERT_GE(file.size(), offBits);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Get32(file, 2), file.size());
        EXPECT_EQ(Get32(file, kOffBits), offBits);
        EXPECT_EQ(Get32(file, kHeaderSize), 40u);
        EXPECT_EQ(static_cast<int>(Get32(file, kHeight)), c.Height);  // positive: bottom-up
        EXPECT_EQ(Get16(file, kPlanes), 1);
        EXPECT_EQ(Get32(file, kCompression), c.Compression);
        EXPECT_EQ(Get32(file, kSizeImage), file.size() - offBits);
        EXPECT_EQ(Get32(file, kXPels), static_cast<std::uint32_t>(img.PixelsPerMeter));
        EXPECT_EQ(Get32(file, kYPels), static_cast<std::uint32_t>(img.PixelsPerMeter));
        EXPECT_EQ(Get32(file, kClrUsed), static_cast<std::uint32_t>(c.PaletteSize));
        if (c.Compression == BI_RGB) {
            const std::size_t stride = (static_cast<std::size_t>(c.Width) * c.Bpp + 31) / 32 * 4;
            EXPECT_EQ(file.size(), offBits + stride * c.Height);
        }

        TDibInfo info;
        const TIndexedImage back = ReadIndexedDib(file, &info);
        EXPECT_EQ(back.Width, c.Width);
        EXPECT_EQ(back.Height, c.Height);
        EXPECT_EQ(back.BitsPerPixel, c.Bpp);
        EXPECT_EQ(back.Palette, img.Palette);
        EXPECT_EQ(back.Indices, img.Indices);
        EXPECT_EQ(back.PixelsPerMeter, img.PixelsPerMeter);
        EXPECT_EQ(info.Compression, c.Compression);
        EXPECT_EQ(info.PaletteEntries, c.PaletteSize);
        EXPECT_EQ(info.ImageSize, file.size() - offBits);
        EXPECT_FALSE(info.TopDown);

        const TSurface surface = ReadDib(file);
        ASSERT_EQ(surface.Width(), c.Width);
        ASSERT_EQ(surface.Height(), c.Height);
        EXPECT_EQ(Colors(surface), Lookup(img.Palette, img.Indices));
    }
}

// The encoder's output for one small picture, byte by byte. Top row: a run of six, a stretch of three
// in absolute mode (padded to a word), a run of four, two single pixels (too few for absolute mode), a
// run of 255. Bottom row: 5 6 6, cheaper as two runs than in absolute mode, then a run longer than one
// pair can say. End of line after every row, end of bitmap at the end.
TEST(DibWriter, Rle8EncodesRunsLiteralsAndMarkersCompactly) {
    TIndexedImage img;
    img.Width = 270;
    img.Height = 2;
    img.Palette = TestPalette(10);
    std::vector<std::uint8_t> top = {4, 4, 4, 4, 4, 4, 1, 2, 3, 7, 7, 7, 7, 8, 9};
    top.resize(270, 7);
    std::vector<std::uint8_t> bottom(270, 0);
    bottom[0] = 5;
    bottom[1] = 6;
    bottom[2] = 6;
    img.Indices = top;
    img.Indices.insert(img.Indices.end(), bottom.begin(), bottom.end());
    const Bytes file = WriteDibFile(img, BI_RLE8);
    const Bytes stream(file.begin() + Get32(file, kOffBits), file.end());
    const Bytes expected = {
        1, 5, 2, 6, 255, 0, 12, 0, 0, 0,                                    // bottom row first
        6, 4, 0, 3, 1, 2, 3, 0, 4, 7, 1, 8, 1, 9, 255, 7, 0, 0,             // top row
        0, 1,                                                               // end of bitmap
    };
    EXPECT_EQ(stream, expected);
    EXPECT_EQ(ReadIndexedDib(file).Indices, img.Indices);
}

TEST(DibWriter, Rle8IsSmallerThanUncompressedForFlatPictures) {
    TIndexedImage img = PatternImage(64, 64, 8, 4);
    for (std::size_t i = 0; i < img.Indices.size(); i += 2) img.Indices[i] = img.Indices[i + 1] = 1;
    EXPECT_LT(WriteDibFile(img, BI_RLE8).size(), WriteDibFile(img, BI_RGB).size() / 2);
}

TEST(DibWriter, RefusesWhatItCannotWrite) {
    const TIndexedImage good = PatternImage(4, 4, 8, 4);
    const std::vector<std::pair<const char*, std::function<void(TIndexedImage&, std::uint32_t&)>>> cases = {
        {"RLE8 of a 4-bit image", [](TIndexedImage& i, std::uint32_t& c) { i.BitsPerPixel = 4; c = BI_RLE8; }},
        {"RLE4", [](TIndexedImage&, std::uint32_t& c) { c = BI_RLE4; }},
        {"index beyond palette", [](TIndexedImage& i, std::uint32_t&) { i.Indices[5] = 4; }},
        {"too few indices", [](TIndexedImage& i, std::uint32_t&) { i.Indices.pop_back(); }},
        {"empty palette", [](TIndexedImage& i, std::uint32_t&) { i.Palette.clear(); }},
        {"palette too large", [](TIndexedImage& i, std::uint32_t&) { i.BitsPerPixel = 1; }},
        {"zero width", [](TIndexedImage& i, std::uint32_t&) { i.Width = 0; }},
        {"24 bits", [](TIndexedImage& i, std::uint32_t&) { i.BitsPerPixel = 24; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        TIndexedImage img = good;
        std::uint32_t compression = BI_RGB;
        change(img, compression);
        EXPECT_THROW(WriteDibFile(img, compression), EDibError);
    }
}
}  // namespace
