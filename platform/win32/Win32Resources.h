// The program's resources on Windows: read from the executable's own resource section, with the files the
// framework's readers take rebuilt from what the resource compiler stored.
#pragma once

#include "framework/Resources.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// Every resource of the running executable that the program looks up by type and name: pictures, icons, texts
// and raw data, read once when it is made and kept while it lives. Integer types other than those (the icons'
// single images, the version block, a manifest) and resources named by number are not the program's.
class TWin32ResourceTable {
public:
    // Throws EResNotFound naming the resource that cannot be loaded or is damaged.
    TWin32ResourceTable();
    ~TWin32ResourceTable();
    TWin32ResourceTable(const TWin32ResourceTable&) = delete;
    TWin32ResourceTable& operator=(const TWin32ResourceTable&) = delete;

    // Valid while the table lives.
    std::span<const TResource> Resources() const;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
