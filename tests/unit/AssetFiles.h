// Reading the committed asset files in tests: the resource list, raw file bytes, and an icon's stored fields.
#pragma once

#include "framework/Types.h"
#include "tests/support/SourceTree.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace asset_files {

using TBytes = std::vector<std::uint8_t>;

inline std::string AssetPath(const std::string& name) { return SourcePath("assets/" + name); }

inline TBytes ReadAsset(const std::string& name) {
    std::ifstream in(AssetPath(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + AssetPath(name));
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A little-endian field of `size` bytes; throws when it lies past the end.
inline std::uint32_t Le(const TBytes& b, std::size_t pos, int size) {
    if (pos + size > b.size()) throw std::runtime_error("file ends inside a header field");
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[pos + i];
    return v;
}

// One line of assets/resources.txt.
struct TListedResource {
    std::string Type, Name, File;
};

// The resource list as the build reads it: "TYPE NAME FILE" lines, '#' comments and blank lines skipped.
inline std::vector<TListedResource> ListedResources() {
    std::ifstream in(AssetPath("resources.txt"));
    if (!in) throw std::runtime_error("cannot open " + AssetPath("resources.txt"));
    std::vector<TListedResource> listed;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        TListedResource r;
        if (!(words >> r.Type) || r.Type[0] == '#') continue;
        if (!(words >> r.Name >> r.File)) throw std::runtime_error("resources.txt: incomplete line: " + line);
        listed.push_back(r);
    }
    return listed;
}

// What an icon file holds, read straight from its bytes: the framework's reader only hands back pixels,
// and the palette and AND mask are part of what we promise.
struct TIconImage {
    int Width = 0, Height = 0, Bits = 0, PaletteEntries = 0;
    std::uint32_t Compression = 0;
    std::vector<TColor> Palette;
    TBytes Mask;  // the AND mask rows, as stored
};

inline TIconImage ParseIcon(const TBytes& b) {
    if (Le(b, 0, 2) != 0 || Le(b, 2, 2) != 1 || Le(b, 4, 2) != 1) throw std::runtime_error("not a one-image icon");
    const std::size_t at = Le(b, 18, 4);
    TIconImage icon;
    icon.Width = static_cast<int>(Le(b, at + 4, 4));
    icon.Height = static_cast<int>(Le(b, at + 8, 4)) / 2;  // the stored height counts the mask too
    icon.Bits = static_cast<int>(Le(b, at + 14, 2));
    icon.Compression = Le(b, at + 16, 4);
    const std::uint32_t used = Le(b, at + 32, 4);
    icon.PaletteEntries = used ? static_cast<int>(used) : 1 << icon.Bits;
    const std::size_t table = at + Le(b, at, 4);
    for (int i = 0; i < icon.PaletteEntries; ++i)
        icon.Palette.push_back(RGB(b.at(table + 4 * i + 2), b.at(table + 4 * i + 1), b.at(table + 4 * i)));
    const std::size_t xorRow = (static_cast<std::size_t>(icon.Width) * icon.Bits + 31) / 32 * 4;
    const std::size_t andRow = (static_cast<std::size_t>(icon.Width) + 31) / 32 * 4;
    const std::size_t mask = table + 4 * icon.PaletteEntries + xorRow * icon.Height;
    if (mask + andRow * icon.Height > b.size()) throw std::runtime_error("icon mask ends early");
    icon.Mask.assign(b.begin() + static_cast<std::ptrdiff_t>(mask),
                     b.begin() + static_cast<std::ptrdiff_t>(mask + andRow * icon.Height));
    return icon;
}

}  // namespace asset_files
