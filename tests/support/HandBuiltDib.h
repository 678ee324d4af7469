// Bitmap files built field by field for the bitmap reader's and writer's tests, and the byte helpers they share.
#pragma once

#include "framework/Dib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hand_built_dib {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);
std::uint16_t Get16(const Bytes& d, std::size_t pos);
std::uint32_t Get32(const Bytes& d, std::size_t pos);
void Set16(Bytes& d, std::size_t pos, std::uint32_t v);
void Set32(Bytes& d, std::size_t pos, std::uint32_t v);

// Copies of b cut to n bytes, or with one little-endian field changed.
Bytes Truncated(Bytes b, std::size_t n);
Bytes With16(Bytes b, std::size_t pos, std::uint32_t v);
Bytes With32(Bytes b, std::size_t pos, std::uint32_t v);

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
Bytes Build(const TDibSpec& s);

// An 8-bit RLE8 bitmap of the test palette with this stream as its pixels.
Bytes Rle8(int w, int h, int paletteSize, Bytes stream);

// Every pixel of a surface as a colour, top row first.
std::vector<TColor> Colors(const TSurface& s);
// The colours the indices stand for.
std::vector<TColor> Lookup(const std::vector<TColor>& palette, const std::vector<std::uint8_t>& indices);

// n colours told apart by their blue channel; entry i is RGB(i * 16 % 256, 255 - i * 16 % 256, i).
std::vector<TColor> TestPalette(int n);

// Indices mixing long runs, pairs and stretches without repeats, so both RLE8 modes are used.
TIndexedImage PatternImage(int w, int h, int bpp, int paletteSize);

// Data the reader must refuse, and a word its message must contain.
struct TBrokenCase {
    std::string Name;
    Bytes Data;
    std::string Says;
};

// A picture's size and depth for the round trips through the writer and the reader.
struct TRoundTripCase {
    int Width, Height, Bpp, PaletteSize;
    std::uint32_t Compression;
};

}  // namespace hand_built_dib
