// The program's resources on Windows come from the executable's resource section; these rebuild the files
// the framework's readers take from what the resource compiler stored.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace win32_resources {

using TBytes = std::vector<std::uint8_t>;

// A BITMAP resource is its .bmp file without the 14-byte file header; this puts the header back, with the
// pixel offset that follows the stored header, masks and colour table. Throws EResNotFound when the stored
// header is cut short.
TBytes BitmapFile(std::string_view name, std::span<const std::uint8_t> stored);

// An ICON resource is a group directory naming one RT_ICON resource per image; this rebuilds the .ico file:
// the directory with file offsets, then the images in the group's order. imageById returns an image's bytes,
// or an empty span when there is none. Throws EResNotFound for a cut-short group or a missing image.
TBytes IconFile(std::string_view name, std::span<const std::uint8_t> group,
                const std::function<std::span<const std::uint8_t>(std::uint16_t id)>& imageById);

}  // namespace win32_resources
