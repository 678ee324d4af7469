// A small PNG writer for the desktop icons: 8-bit RGB, one zlib stream, no time stamps, so the bytes only
// depend on the pixels.
#pragma once

#include "tools/art/Canvas.h"

#include <cstdint>
#include <vector>

namespace art {

std::vector<std::uint8_t> WritePng(const TCanvas& picture);

}  // namespace art
