// dog_sprites: turns the running dog's pixel map into the two sprite sheets the jokes dialog plays.
//
// Usage: dog_sprites <pixel map> <output folder> (made if missing)
// Writes dog.bmp (the whole dog) and dog_headless.bmp (the head erased to silver, the dialog's own colour):
// 204 × 34 pixels, six frames side by side, 4 bits per pixel with the standard sixteen colours, uncompressed.
#include "tools/lib/DibWriter.h"
#include "tools/dog_sprites/PixelMap.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace dog_sprites;

TIndexedImage Sheet(const TPixelMap& map, bool withHead) {
    TIndexedImage image;
    image.Width = kStripWidth;
    image.Height = kFrameSize;
    image.BitsPerPixel = 4;
    for (const TNamedColor& c : kStandardPalette) image.Palette.push_back(c.Color);
    image.Indices = map.Indices;
    if (!withHead)
        for (std::size_t i = 0; i < image.Indices.size(); ++i)
            if (map.Head[i]) image.Indices[i] = kSilverIndex;
    return image;
}

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dog_sprites <pixel map> <output folder>\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot open ") + argv[1]);
        const TPixelMap map = ParsePixelMap(in, argv[1]);
        const std::filesystem::path folder = argv[2];
        std::filesystem::create_directories(folder);
        Save(folder / "dog.bmp", WriteDibFile(Sheet(map, true)));
        Save(folder / "dog_headless.bmp", WriteDibFile(Sheet(map, false)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dog_sprites: %s\n", e.what());
        return 1;
    }
    return 0;
}
