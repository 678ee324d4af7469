// Reducing painted pictures to palettes: a shared palette found by median cut and k-means, and a fixed one.
#pragma once

#include "framework/Types.h"
#include "tools/art/Canvas.h"

#include <cstdint>
#include <vector>

namespace art {

// The 8-bit pixels of a canvas, row by row from the top.
std::vector<TRgb8> Pixels8(const TCanvas& canvas);

// Exactly `count` colours that represent the pixels well: median cut for a start, then k-means.
// Deterministic: the same pixels give the same palette, sorted dark to light.
std::vector<TColor> BuildPalette(const std::vector<TRgb8>& pixels, int count);

// Each pixel's nearest palette entry (the first of equals).
std::vector<std::uint8_t> MapToPalette(const std::vector<TRgb8>& pixels, const std::vector<TColor>& palette);

// The fixed palette of 8 red × 8 green × 4 blue levels; entry (r << 5) | (g << 2) | b.
std::vector<TColor> Palette884();

// Maps to the 8-8-4 palette through a 4 × 4 ordered dither.
std::vector<std::uint8_t> DitherTo884(const std::vector<TRgb8>& pixels, int width);

}  // namespace art
