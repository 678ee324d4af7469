// The bitmap reader on files built by hand: every RLE escape, the uncompressed layouts, and broken data refused.
#include "framework/Dib.h"
#include "tests/support/HandBuiltDib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace hand_built_dib;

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

}  // namespace
