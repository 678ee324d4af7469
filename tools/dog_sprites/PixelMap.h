// Reads the running dog's text pixel map: a legend of characters, then six frames of 34 × 34 of them.
#pragma once

#include "framework/Types.h"

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dog_sprites {

constexpr int kFrameSize = 34;
constexpr int kFrameCount = 6;
constexpr int kStripWidth = kFrameSize * kFrameCount;

// The sixteen colours of a 4-bit display, in their customary order (index 7 is silver).
struct TNamedColor {
    const char* Name;
    TColor Color;
};
extern const std::array<TNamedColor, 16> kStandardPalette;
constexpr std::uint8_t kSilverIndex = 7;

// Thrown for a map that cannot be read; the message names the file and line.
class EMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The strip as the map draws it: frames side by side, top row first.
struct TPixelMap {
    std::vector<std::uint8_t> Indices;  // kStripWidth × kFrameSize palette indices
    std::vector<bool> Head;             // same layout: the pixel belongs to the dog's head
};

// Grammar, one statement a line; blank lines and lines starting with '#' are skipped:
//   colour C NAME [head]   the character C stands for the palette colour NAME; "head" marks head pixels
//   frame N                followed by 34 rows of 34 legend characters; frames come in order 1 to 6
TPixelMap ParsePixelMap(std::istream& in, const std::string& sourceName);

}  // namespace dog_sprites
