// Writing bitmaps and icons for the tools that make the committed pictures (and for the tests of the reader).
#pragma once

#include "framework/Dib.h"

#include <cstdint>
#include <vector>

// Writes a bitmap file with its 14-byte file header: bottom-up, the given compression (BI_RGB, or
// BI_RLE8 for 8-bit images), the image's palette as the colour table.
std::vector<std::uint8_t> WriteDibFile(const TIndexedImage& image, std::uint32_t compression = BI_RGB);

// Writes an icon file holding one image: 32 × 32 (or any size up to 256), the image's palette, an
// all-opaque AND mask.
std::vector<std::uint8_t> WriteIconFile(const TIndexedImage& image);
