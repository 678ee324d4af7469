// PNG chunks around a zlib-compressed image, each row led by the "none" filter byte.
#include "tools/art/Png.h"

#include <stdexcept>
#include <string_view>

#include <zlib.h>

namespace art {

namespace {

// Shifts by 24, 16, 8 and 0 put the most significant byte first, as PNG requires: 197 appends 0,
// 0, 0, 197.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The type must be four characters. The length written first counts the data alone, so an empty
// chunk has length 0 but still carries its type and checksum.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> WritePng(const TCanvas& picture) {
    const int w = picture.Width(), h = picture.Height();
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(h) * (1 + 3 * w));
    for (int y = 0; y < h; ++y) {
        // Every row needs its own filter byte, so a row 2 pixels wide takes 1 + 3 * 2 = 7 bytes.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const TRgb8 p = To8(picture.At(x, y));
            raw.insert(raw.end(), {p.R, p.G, p.B});
        }
    }
    // This starts as the worst-case capacity; compress2 overwrites it with the length really used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the icon");
    // Without this cut, unused buffer bytes would follow the zlib stream into IDAT.
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(w));
    PutBigEndian(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace

    // The signature comes first, then IHDR must lead the chunks and IEND close them.
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace art
