// Device-independent bitmaps and icons: reading them, with or without the file header.
#pragma once

#include "framework/Surface.h"
#include "framework/Types.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Compression values of BITMAPINFOHEADER.
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;

// Thrown for data that is not a bitmap we can read; the message says what is wrong.
class EDibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A palette-indexed picture as it is stored: indices row by row from the top.
struct TIndexedImage {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 8;             // 1, 4 or 8
    std::vector<TColor> Palette;      // the colour table; its size is the number of entries stored
    std::vector<std::uint8_t> Indices;  // Width × Height, top row first
    int PixelsPerMeter = 3780;
};

// What a reader learned about a bitmap besides its pixels.
struct TDibInfo {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    std::uint32_t Compression = BI_RGB;
    int PaletteEntries = 0;
    std::uint32_t ImageSize = 0;  // bytes of pixel data as stored (the compressed size for RLE)
    int XPelsPerMeter = 0;
    int YPelsPerMeter = 0;
    bool TopDown = false;
};

// Reads a bitmap file ("BM" header) or a bare DIB (BITMAPINFOHEADER first), in 1, 4, 8, 24 or 32 bits,
// BI_RGB, BI_RLE8 or BI_RLE4. Throws EDibError on anything malformed; never reads outside data.
TSurface ReadDib(std::span<const std::uint8_t> data, TDibInfo* info = nullptr);

// What ReadDib would report in its TDibInfo, from the headers alone: nothing is decoded. Throws
// EDibError where the headers are malformed (a fault in the pixels is found only by reading them).
TDibInfo ReadDibInfo(std::span<const std::uint8_t> data);

// Reads a palette bitmap (1, 4 or 8 bits) keeping its indices and colour table.
TIndexedImage ReadIndexedDib(std::span<const std::uint8_t> data, TDibInfo* info = nullptr);

// Reads the first image of an icon file as pixels. Throws EDibError when malformed.
TSurface ReadIcon(std::span<const std::uint8_t> data);
