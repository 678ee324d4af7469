// Tests of the bitmap and icon reader/writer: round trips, hand-built files, button bitmaps, broken data.
#include "framework/Dib.h"
#include "tests/support/SourceTree.h"
#include "tools/lib/DibWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- building bitmaps by hand ------------------------------------------------------------------

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
std::uint32_t Get32(const Bytes& d, std::size_t pos) {
    return d[pos] | d[pos + 1] << 8 | d[pos + 2] << 16 | static_cast<std::uint32_t>(d[pos + 3]) << 24;
}
std::uint16_t Get16(const Bytes& d, std::size_t pos) { return static_cast<std::uint16_t>(d[pos] | d[pos + 1] << 8); }
void Set32(Bytes& d, std::size_t pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Set16(Bytes& d, std::size_t pos, std::uint32_t v) {
    d[pos] = static_cast<std::uint8_t>(v);
    d[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Offsets of BITMAPFILEHEADER and BITMAPINFOHEADER fields in a bitmap file.
constexpr std::size_t kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28,
                      kCompression = 30, kSizeImage = 34, kXPels = 38, kYPels = 42, kClrUsed = 46;

// A bitmap described field by field; Bits are stored exactly as given (rows bottom-up unless Height < 0).
struct TDibSpec {
    int Width = 1;
    int Height = 1;
    int BitCount = 8;
    std::uint32_t Compression = BI_RGB;
    std::vector<TColor> Palette;
    Bytes Bits;
    bool FileHeader = true;
    std::uint32_t HeaderSize = 40;  // 40, or 108/124 for the V4/V5 headers (extra fields left zero)
};

Bytes Build(const TDibSpec& s) {
    Bytes out;
    const std::uint32_t offBits = (s.FileHeader ? 14 : 0) + s.HeaderSize + 4 * static_cast<std::uint32_t>(s.Palette.size());
    if (s.FileHeader) {
        out.push_back('B');
        out.push_back('M');
        Put32(out, offBits + static_cast<std::uint32_t>(s.Bits.size()));
        Put32(out, 0);
        Put32(out, offBits);
    }
    Put32(out, s.HeaderSize);
    Put32(out, static_cast<std::uint32_t>(s.Width));
    Put32(out, static_cast<std::uint32_t>(s.Height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(s.BitCount));
    Put32(out, s.Compression);
    Put32(out, static_cast<std::uint32_t>(s.Bits.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(s.Palette.size()));
    Put32(out, 0);
    out.resize(out.size() + (s.HeaderSize - 40), 0);
    for (TColor c : s.Palette) {
        out.push_back(static_cast<std::uint8_t>(GetBValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetGValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetRValue(c)));
        out.push_back(0);
    }
    out.insert(out.end(), s.Bits.begin(), s.Bits.end());
    return out;
}

std::vector<TColor> Colors(const TSurface& s) {
    std::vector<TColor> out;
    for (TPixel p : s.Pixels()) out.push_back(ColorOf(p));
    return out;
}

std::vector<TColor> Lookup(const std::vector<TColor>& palette, const std::vector<std::uint8_t>& indices) {
    std::vector<TColor> out;
    for (std::uint8_t i : indices) out.push_back(palette.at(i));
    return out;
}

// n colours told apart by their blue channel; entry i is RGB(i * 16 % 256, 255 - i * 16 % 256, i).
std::vector<TColor> TestPalette(int n) {
    std::vector<TColor> p;
    for (int i = 0; i < n; ++i) p.push_back(RGB(i * 16 % 256, 255 - i * 16 % 256, i));
    return p;
}

// Indices mixing long runs, pairs and stretches without repeats, so both RLE8 modes are used.
TIndexedImage PatternImage(int w, int h, int bpp, int paletteSize) {
    TIndexedImage img;
    img.Width = w;
    img.Height = h;
    img.BitsPerPixel = bpp;
    img.Palette = TestPalette(paletteSize);
    img.PixelsPerMeter = 3780;
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool runZone = (x / 7 + y) % 3 == 0;
            const int v = runZone ? (y % paletteSize) : static_cast<int>((seed >> 16) % paletteSize);
            img.Indices.push_back(static_cast<std::uint8_t>(v));
        }
    return img;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- round trips -------------------------------------------------------------------------------

struct TRoundTripCase {
    int Width, Height, Bpp, PaletteSize;
    std::uint32_t Compression;
};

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

// ---- reading hand-built files ------------------------------------------------------------------

// 6 x 4 pixels, bottom-up: an encoded run, an absolute run with its pad byte, end of line, a delta
// across a row boundary, end of line, an absolute run without padding, and end of bitmap before the
// row is full. Pixels the stream skips are index 0.
TEST(DibReader, Rle8WithEveryEscape) {
    TDibSpec s;
    s.Width = 6;
    s.Height = 4;
    s.Compression = BI_RLE8;
    s.Palette = {clWhite, clRed, clBlack, clYellow};
    s.Bits = {
        3, 1, 0, 3, 2, 3, 2, 0, 0, 0,  // row 0: 1 1 1, absolute 2 3 2 (+ pad), end of line
        2, 3, 0, 2, 3, 1,              // row 1: 3 3, then delta right 3 and up 1 to (5, 2)
        1, 2, 0, 0,                    // row 2: one pixel 2 at column 5, end of line
        0, 4, 1, 1, 2, 2,              // row 3: absolute 1 1 2 2
        0, 1,                          // end of bitmap
    };
    const Bytes file = Build(s);
    const std::vector<std::uint8_t> expected = {
        1, 1, 2, 2, 0, 0,  // top row
        0, 0, 0, 0, 0, 2,  //
        3, 3, 0, 0, 0, 0,  //
        1, 1, 1, 2, 3, 2,  // bottom row
    };
    TDibInfo info;
    const TIndexedImage img = ReadIndexedDib(file, &info);
    EXPECT_EQ(img.Indices, expected);
    EXPECT_EQ(info.Compression, BI_RLE8);
    EXPECT_EQ(info.ImageSize, s.Bits.size());
    EXPECT_EQ(info.XPelsPerMeter, 2835);
    EXPECT_EQ(Colors(ReadDib(file)), Lookup(s.Palette, expected));
}

// RLE4: encoded runs alternate the two nibbles; absolute runs hold two pixels a byte and are padded to
// a word counting bytes, not pixels.
TEST(DibReader, Rle4WithEveryEscape) {
    TDibSpec s;
    s.Width = 8;
    s.Height = 3;
    s.BitCount = 4;
    s.Compression = BI_RLE4;
    s.Palette = TestPalette(16);
    s.Bits = {
        4, 0x12, 0, 3, 0x34, 0x50, 0, 0,                   // row 0: 1 2 1 2, absolute 3 4 5 (2 bytes), end of line
        0, 2, 2, 0,                                        // row 1: delta right 2
        0, 5, 0x67, 0x89, 0xA0, 0x00, 1, 0xF0, 0, 0,       // absolute 6 7 8 9 10 (3 bytes + pad), one 15
        3, 0xBC, 0, 1,                                     // row 2: 11 12 11, end of bitmap
    };
    const std::vector<std::uint8_t> expected = {
        11, 12, 11, 0, 0, 0, 0, 0,  // top row
        0, 0, 6, 7, 8, 9, 10, 15,   //
        1, 2, 1, 2, 3, 4, 5, 0,     // bottom row
    };
    TDibInfo info;
    const TIndexedImage img = ReadIndexedDib(Build(s), &info);
    EXPECT_EQ(img.BitsPerPixel, 4);
    EXPECT_EQ(img.Indices, expected);
    EXPECT_EQ(info.Compression, BI_RLE4);
    EXPECT_EQ(Colors(ReadDib(Build(s))), Lookup(s.Palette, expected));
}

struct TKnownCase {
    const char* Name;
    TDibSpec Spec;
    std::vector<TColor> Expected;  // top row first
};

TEST(DibReader, ReadsKnownUncompressedLayouts) {
    const TColor A = RGB(1, 2, 3), B = RGB(200, 100, 50), C = RGB(9, 8, 7), D = RGB(255, 0, 128);
    const std::vector<TKnownCase> cases = {
        // Bottom-up 8-bit, 3 wide: one pad byte per row.
        {"8-bit bottom-up", {3, 2, 8, BI_RGB, {A, B, C}, {2, 1, 0, 0xEE, 0, 0, 1, 0xEE}}, {A, A, B, C, B, A}},
        {"8-bit top-down", {3, -2, 8, BI_RGB, {A, B, C}, {2, 1, 0, 0xEE, 0, 0, 1, 0xEE}}, {C, B, A, A, A, B}},
        // 4-bit, high nibble first, 3 pixels in two bytes padded to four.
        {"4-bit", {3, 2, 4, BI_RGB, {A, B, C, D}, {0x32, 0x10, 0, 0, 0x01, 0x20, 0, 0}}, {A, B, C, D, C, B}},
        // 1-bit, most significant bit first; 10 pixels in two bytes.
        {"1-bit", {10, 1, 1, BI_RGB, {A, B}, {0b10110000, 0b01000000, 0, 0}}, {B, A, B, B, A, A, A, A, A, B}},
        // 24-bit: blue, green, red; 2 pixels = 6 bytes + 2 pad.
        {"24-bit", {2, 2, 24, BI_RGB, {}, {3, 2, 1, 50, 100, 200, 0, 0, 7, 8, 9, 128, 0, 255, 0, 0}}, {C, D, A, B}},
        // 32-bit top-down; the fourth byte is ignored.
        {"32-bit top-down", {1, -2, 32, BI_RGB, {}, {3, 2, 1, 0x55, 7, 8, 9, 0xAA}}, {A, C}},
        {"bare DIB", {2, 1, 8, BI_RGB, {A, B}, {1, 0, 0, 0}, false}, {B, A}},
        {"V5 header", {2, 1, 8, BI_RGB, {A, B}, {1, 0, 0, 0}, true, 124}, {B, A}},
        {"bare V4 header", {2, 1, 8, BI_RGB, {A, B}, {0, 1, 0, 0}, false, 108}, {A, B}},
        {"colour table shorter than 2^bpp", {2, 1, 8, BI_RGB, {D}, {0, 0, 0, 0}}, {D, D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDibInfo info;
        const TSurface s = ReadDib(Build(c.Spec), &info);
        EXPECT_EQ(s.Width(), c.Spec.Width);
        EXPECT_EQ(s.Height(), std::abs(c.Spec.Height));
        EXPECT_EQ(Colors(s), c.Expected);
        EXPECT_EQ(info.TopDown, c.Spec.Height < 0);
        EXPECT_EQ(info.BitsPerPixel, c.Spec.BitCount);
    }
}

TEST(DibReader, ClrUsedZeroMeansAFullColourTable) {
    TDibSpec s{2, 1, 4, BI_RGB, TestPalette(16), {0x0F, 0, 0, 0}};
    Bytes file = Build(s);
    Set32(file, kClrUsed, 0);
    TDibInfo info;
    EXPECT_EQ(Colors(ReadDib(file, &info)), (std::vector<TColor>{s.Palette[0], s.Palette[15]}));
    EXPECT_EQ(info.PaletteEntries, 16);
    // Without the file header the pixels follow a 16-entry table, so a short table would misplace them.
    s.FileHeader = false;
    Bytes bare = Build(s);
    Set32(bare, 32, 0);
    EXPECT_EQ(Colors(ReadDib(bare)), (std::vector<TColor>{s.Palette[0], s.Palette[15]}));
}

TEST(DibReader, IndexedReadRefusesTrueColour) {
    EXPECT_THROW(ReadIndexedDib(Build({1, 1, 24, BI_RGB, {}, {1, 2, 3, 0}})), EDibError);
}

// ---- broken data -------------------------------------------------------------------------------

struct TBrokenCase {
    std::string Name;
    Bytes Data;
    std::string Says;  // a word the message must contain
};

Bytes Truncated(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

Bytes With32(Bytes b, std::size_t pos, std::uint32_t v) {
    Set32(b, pos, v);
    return b;
}

Bytes With16(Bytes b, std::size_t pos, std::uint32_t v) {
    Set16(b, pos, v);
    return b;
}

Bytes Rle8(int w, int h, int paletteSize, Bytes stream) {
    return Build({w, h, 8, BI_RLE8, TestPalette(paletteSize), std::move(stream)});
}

TEST(DibReader, RefusesBrokenDataWithAClearError) {
    // 5 x 3, 8 bits, 4 colours: headers end at 70, rows of 8 bytes follow.
    const Bytes plain = Build({5, 3, 8, BI_RGB, TestPalette(4), Bytes(24, 1)});
    ASSERT_EQ(plain.size(), 94u);
    ASSERT_NO_THROW(ReadDib(plain));
    const Bytes rle = Rle8(4, 2, 4, {4, 1, 0, 0, 0, 4, 0, 1, 2, 3, 0, 1});
    ASSERT_NO_THROW(ReadDib(rle));

    const std::vector<TBrokenCase> cases = {
        {"empty", {}, "truncated"},
        {"half a signature", Truncated(plain, 1), "truncated"},
        {"inside the file header", Truncated(plain, 10), "truncated"},
        {"header size only", Truncated(plain, 18), "truncated"},
        {"inside the info header", Truncated(plain, 40), "truncated"},
        {"inside the colour table", Truncated(plain, 60), "colour table"},
        {"no pixels", Truncated(plain, 70), "truncated"},
        {"last row short", Truncated(plain, 93), "truncated"},
        {"RLE without its end marker", With32(Truncated(rle, rle.size() - 2), kSizeImage, 10), "end-of-bitmap"},
        {"RLE cut inside a pair", Truncated(With32(rle, kSizeImage, 0), rle.size() - 1), "end-of-bitmap"},
        {"width 0", With32(plain, kWidth, 0), "width"},
        {"negative width", With32(plain, kWidth, static_cast<std::uint32_t>(-5)), "width"},
        {"width 16385", With32(plain, kWidth, 16385), "width"},
        {"height 0", With32(plain, kHeight, 0), "height"},
        {"huge height", With32(plain, kHeight, 0x7FFFFFFF), "height"},
        {"most negative height", With32(plain, kHeight, 0x80000000u), "height"},
        {"big but legal size, no data", With32(With32(plain, kWidth, 16384), kHeight, 16384), "truncated"},
        {"clrUsed 100000", With32(plain, kClrUsed, 100000), "colour table"},
        {"clrUsed 257", With32(plain, kClrUsed, 257), "colour table"},
        {"24-bit clrUsed 0xFFFFFFFF", With32(Build({1, 1, 24, BI_RGB, {}, {1, 2, 3, 0}}), kClrUsed, 0xFFFFFFFFu),
         "colour table"},
        {"offset beyond end", With32(plain, kOffBits, 95), "offset"},
        {"offset 0xFFFFFFFF", With32(plain, kOffBits, 0xFFFFFFFFu), "offset"},
        {"offset inside the headers", With32(plain, kOffBits, 20), "offset"},
        {"core header", With32(plain, kHeaderSize, 12), "header"},
        {"header size 0", With32(plain, kHeaderSize, 0), "header size"},
        {"header size 200", With32(plain, kHeaderSize, 200), "header size"},
        {"16 bits", With16(plain, kBitCount, 16), "bits per pixel"},
        {"planes 0", With16(plain, kPlanes, 0), "planes"},
        {"bit fields", With32(plain, kCompression, 3), "compression"},
        {"RLE8 at 4 bits", With16(rle, kBitCount, 4), "RLE8"},
        {"top-down RLE", With32(rle, kHeight, static_cast<std::uint32_t>(-2)), "bottom-up"},
        {"compressed size past the end", With32(rle, kSizeImage, 13), "past the end"},
        {"index beyond palette", Build({2, 1, 8, BI_RGB, TestPalette(2), {1, 5, 0, 0}}), "index 5"},
        {"RLE run past row end", Rle8(4, 2, 4, {5, 1, 0, 1}), "end of a row"},
        {"RLE run after the last row", Rle8(4, 1, 4, {4, 1, 0, 0, 1, 1, 0, 1}), "last row"},
        {"RLE end of line after the last row", Rle8(4, 1, 4, {4, 1, 0, 0, 0, 0, 0, 1}), "last row"},
        {"RLE delta past row end", Rle8(4, 2, 4, {2, 1, 0, 2, 3, 0, 0, 1}), "delta"},
        {"RLE delta past the top", Rle8(4, 2, 4, {0, 2, 0, 2, 0, 1}), "delta"},
        {"RLE delta cut off", Rle8(4, 2, 4, {0, 2, 1}), "delta"},
        {"RLE absolute run past end of data", Rle8(4, 2, 4, {0, 4, 1, 2, 3}), "end of the data"},
        {"RLE absolute run missing its pad", Rle8(6, 1, 4, {0, 3, 1, 2, 3}), "end of the data"},
        {"RLE absolute run past row end", Rle8(4, 2, 4, {0, 5, 1, 2, 3, 0, 1, 0, 0, 1}), "end of a row"},
        {"RLE index beyond palette", Rle8(4, 1, 4, {4, 9, 0, 1}), "index 9"},
        {"RLE4 absolute run past end of data",
         Build({6, 1, 4, BI_RLE4, TestPalette(16), {0, 5, 0x12, 0x34}}), "end of the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int indexed = 0; indexed < 2; ++indexed) {
            try {
                if (indexed)
                    ReadIndexedDib(c.Data);
                else
                    ReadDib(c.Data);
                ADD_FAILURE() << "no error";
            } catch (const EDibError& e) {
                EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
            }
        }
    }
}

// ---- icons -------------------------------------------------------------------------------------

TEST(DibIcon, RoundTripsEightAndFourBitImages) {
    const TRoundTripCase cases[] = {{32, 32, 8, 256, BI_RGB}, {32, 32, 4, 16, BI_RGB}, {5, 3, 4, 7, BI_RGB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " " + std::to_string(c.Bpp));
        const TIndexedImage img = PatternImage(c.Width, c.Height, c.Bpp, c.PaletteSize);
        const Bytes ico = WriteIconFile(img);
        ASSERT_GE(ico.size(), 22u + 40u);
        EXPECT_EQ(Get16(ico, 0), 0);
        EXPECT_EQ(Get16(ico, 2), 1);  // icon
        EXPECT_EQ(Get16(ico, 4), 1);  // one image
        EXPECT_EQ(ico[6], c.Width);
        EXPECT_EQ(ico[7], c.Height);
        EXPECT_EQ(Get16(ico, 6 + 6), c.Bpp);
        EXPECT_EQ(Get32(ico, 6 + 8), ico.size() - 22);
        EXPECT_EQ(Get32(ico, 6 + 12), 22u);
        EXPECT_EQ(static_cast<int>(Get32(ico, 22 + 8)), 2 * c.Height);
        // The AND mask closes the file: 1 bit a pixel, rows padded to 4 bytes, all zero (opaque).
        const std::size_t maskBytes = (static_cast<std::size_t>(c.Width) + 31) / 32 * 4 * c.Height;
        for (std::size_t i = ico.size() - maskBytes; i < ico.size(); ++i) ASSERT_EQ(ico[i], 0) << "mask byte " << i;
        const std::size_t xorBytes = (static_cast<std::size_t>(c.Width) * c.Bpp + 31) / 32 * 4 * c.Height;
        EXPECT_EQ(ico.size(), 22 + 40 + (4u << c.Bpp) + xorBytes + maskBytes);

        const TSurface s = ReadIcon(ico);
        ASSERT_EQ(s.Width(), c.Width);
        ASSERT_EQ(s.Height(), c.Height);
        EXPECT_EQ(Colors(s), Lookup(img.Palette, img.Indices));
    }
}

TEST(DibIcon, RefusesBrokenIcons) {
    const Bytes ico = WriteIconFile(PatternImage(16, 16, 4, 16));
    Bytes png = ico;
    png[22] = 0x89;
    png[23] = 'P';
    png[24] = 'N';
    png[25] = 'G';
    const std::vector<TBrokenCase> cases = {
        {"empty", {}, "truncated"},
        {"directory only", Truncated(ico, 6), "truncated"},
        {"bitmap file", WriteDibFile(PatternImage(4, 4, 8, 4)), "icon"},
        {"cursor", With16(ico, 2, 2), "cursor"},
        {"no images", With16(ico, 4, 0), "no images"},
        {"image past the end", With32(ico, 6 + 8, static_cast<std::uint32_t>(ico.size())), "past the end"},
        {"image inside the directory", With32(ico, 6 + 12, 4), "directory"},
        {"PNG image", png, "PNG"},
        {"odd DIB height", With32(ico, 22 + 8, 31), "odd"},
        {"mask missing", With32(Truncated(ico, ico.size() - 10), 6 + 8, static_cast<std::uint32_t>(ico.size() - 32)),
         "mask"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ReadIcon(c.Data);
            ADD_FAILURE() << "no error";
        } catch (const EDibError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
    }
}

// ---- the committed button bitmaps --------------------------------------------------------------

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

struct TLoadedButton {
    Bytes File;
    TDibInfo Info;
    TSurface Pixels;
};

TLoadedButton LoadButton(const char* name) {
    TLoadedButton b;
    b.File = ReadFile(SourcePath(std::string("assets/") + name));
    b.Pixels = ReadDib(b.File, &b.Info);
    return b;
}

TEST(ButtonBitmaps, ShowTheDiscWhereTheButtonExpectsIt) {
    for (const auto& c : kButtons) {
        SCOPED_TRACE(c.File);
        const TSurface s = LoadButton(c.File).Pixels;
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
        const TSurface a = LoadButton(up.File).Pixels, b = LoadButton(down.File).Pixels;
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
    const TSurface white = LoadButton("button1a.bmp").Pixels, grey = LoadButton("button2a.bmp").Pixels;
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
