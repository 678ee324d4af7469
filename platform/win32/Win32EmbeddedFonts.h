// The Liberation Sans files built into the executable, for systems that lack the face a layout names.
#pragma once

#include <cstdint>
#include <span>

struct TEmbeddedFont {
    const char* FileName;  // the file it was taken from, for messages
    std::span<const std::uint8_t> Data;
};

// Regular, bold, italic and bold italic.
std::span<const TEmbeddedFont> EmbeddedFonts();
