// Reading device-independent bitmaps and icons, every size and offset checked against the data.
//
// Sections: byte access · header parsing · pixel decoding (uncompressed, RLE8/RLE4) · public readers.
#include "framework/Dib.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int64_t kMaxDimension = 16384;  // pixels, either way
// The fuzzer would spend its time zero-filling gigabyte surfaces that a six-byte RLE stream may ask
// for legitimately; its build lowers the ceiling so it explores the parser instead.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 22;
#else
constexpr std::uint64_t kMaxPixels = static_cast<std::uint64_t>(kMaxDimension) * kMaxDimension;
#endif

[[noreturn]] void Fail(const std::string& what) { throw EDibError(what); }

std::string Str(std::uint64_t v) { return std::to_string(v); }
std::string Str(std::int64_t v) { return std::to_string(v); }
std::string Str(int v) { return std::to_string(v); }
std::string Str(std::uint32_t v) { return std::to_string(v); }

// ---- byte access -------------------------------------------------------------------------------

// Throws unless data holds `count` bytes from `pos`; `what` names the part being read for the message.
void Need(Bytes data, std::uint64_t pos, std::uint64_t count, const char* what) {
    if (pos > data.size() || count > data.size() - pos)
        Fail(std::string("truncated data: ") + what + " needs " + Str(count) + " bytes at offset " + Str(pos) +
             ", but the data is only " + Str(static_cast<std::uint64_t>(data.size())) + " bytes long");
}

// Unchecked little-endian reads; callers have called Need first.
std::uint16_t Le16(Bytes d, std::size_t pos) { return static_cast<std::uint16_t>(d[pos] | d[pos + 1] << 8); }
std::uint32_t Le32(Bytes d, std::size_t pos) {
    return static_cast<std::uint32_t>(d[pos]) | static_cast<std::uint32_t>(d[pos + 1]) << 8 |
           static_cast<std::uint32_t>(d[pos + 2]) << 16 | static_cast<std::uint32_t>(d[pos + 3]) << 24;
}
std::int32_t LeI32(Bytes d, std::size_t pos) { return static_cast<std::int32_t>(Le32(d, pos)); }

// Bytes per stored row: rows are padded to a multiple of four bytes.
std::uint64_t RowStride(std::uint64_t width, unsigned bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// ---- header parsing ----------------------------------------------------------------------------

// Everything the decoders need, with sizes already checked against the data.
struct TParsed {
    TDibInfo Info;
    std::vector<TColor> Palette;  // the colour table as stored (may be empty above 8 bits)
    Bytes Bits;                   // uncompressed: exactly stride × height bytes; RLE: the compressed stream
};

// Parses a bitmap file, a bare DIB, or (icon = true) the DIB of an icon image, whose height counts the
// colour bits and the AND mask together.
TParsed ParseHeaders(Bytes data, bool icon) {
    std::size_t dibStart = 0;
    std::optional<std::uint32_t> fileBitsOffset;
    if (!icon && data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        Need(data, 0, kFileHeaderSize, "the file header");
        fileBitsOffset = Le32(data, 10);
        dibStart = kFileHeaderSize;
    }
    Need(data, dibStart, 4, "the bitmap header size");
    const std::uint32_t headerSize = Le32(data, dibStart);
    if (headerSize == 12) Fail("OS/2 bitmap core headers (12 bytes) are not supported");
    // BITMAPINFOHEADER and its longer successors (V2, V3, V4, V5) share the first 40 bytes; the rest
    // (colour masks, colour space) does not matter for BI_RGB and RLE pictures.
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        Fail("unsupported bitmap header size " + Str(headerSize) + " (expected 40, 52, 56, 108 or 124)");
    Need(data, dibStart, headerSize, "the bitmap header");

    const std::size_t h = dibStart;
    const std::int64_t width = LeI32(data, h + 4);
    std::int64_t height = LeI32(data, h + 8);
    const std::uint16_t planes = Le16(data, h + 12);
    const std::uint16_t bpp = Le16(data, h + 14);
    const std::uint32_t compression = Le32(data, h + 16);
    const std::uint32_t sizeImage = Le32(data, h + 20);
    const std::int32_t xppm = LeI32(data, h + 24);
    const std::int32_t yppm = LeI32(data, h + 28);
    const std::uint32_t clrUsed = Le32(data, h + 32);

    if (width <= 0) Fail("bitmap width " + Str(width) + " is not positive");
    if (width > kMaxDimension) Fail("bitmap width " + Str(width) + " is larger than " + Str(kMaxDimension));
    if (height == 0) Fail("bitmap height is 0");
    const bool topDown = height < 0;
    if (topDown) height = -height;  // int64: even INT32_MIN negates safely
    if (height > kMaxDimension) Fail("bitmap height " + Str(height) + " is larger than " + Str(kMaxDimension));
    if (icon) {
        if (topDown) Fail("an icon image must be stored bottom-up");
        if (height % 2 != 0) Fail("icon image height " + Str(height) + " is odd; it must count the image and its mask");
        height /= 2;
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels)
        Fail("bitmap of " + Str(width) + " x " + Str(height) + " pixels is too large");
    if (planes != 1) Fail("bitmap has " + Str(static_cast<int>(planes)) + " planes; only 1 is valid");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        Fail(Str(static_cast<int>(bpp)) + " bits per pixel is not supported (1, 4, 8, 24 or 32)");

    switch (compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (compression == BI_RLE8 && bpp != 8)
            Fail("BI_RLE8 needs 8 bits per pixel, not " + Str(static_cast<int>(bpp)));
        if (compression == BI_RLE4 && bpp != 4)
            Fail("BI_RLE4 needs 4 bits per pixel, not " + Str(static_cast<int>(bpp)));
        if (topDown) Fail("a run-length compressed bitmap must be stored bottom-up (positive height)");
        if (icon) Fail("icon images must not be run-length compressed");
        break;
    default:
        Fail("compression " + Str(compression) + " is not supported (only BI_RGB, BI_RLE8 and BI_RLE4)");
    }

    // The colour table: 2^bpp entries unless biClrUsed says fewer; above 8 bits an optional table of
    // biClrUsed entries that only has to be skipped.
    std::uint64_t entries = clrUsed;
    if (bpp <= 8) {
        const std::uint32_t maxEntries = 1u << bpp;
        if (clrUsed > maxEntries)
            Fail("colour table of " + Str(clrUsed) + " entries is too large for " + Str(static_cast<int>(bpp)) +
                 " bits per pixel (at most " + Str(maxEntries) + ")");
        if (entries == 0) entries = maxEntries;
    } else if (clrUsed > 256) {
        Fail("colour table of " + Str(clrUsed) + " entries is too large (at most 256)");
    }
    const std::uint64_t tableStart = dibStart + static_cast<std::uint64_t>(headerSize);
    Need(data, tableStart, entries * 4, "the colour table");
    const std::uint64_t tableEnd = tableStart + entries * 4;

    TParsed p;
    if (bpp <= 8) {
        p.Palette.reserve(entries);
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::size_t at = tableStart + i * 4;  // RGBQUAD: blue, green, red, reserved
            p.Palette.push_back(RGB(data[at + 2], data[at + 1], data[at]));
        }
    }

    std::uint64_t bitsOffset = tableEnd;
    if (fileBitsOffset) {
        bitsOffset = *fileBitsOffset;
        if (bitsOffset > data.size())
            Fail("pixel data offset " + Str(bitsOffset) + " lies beyond the end of the data (" +
                 Str(static_cast<std::uint64_t>(data.size())) + " bytes)");
        if (bitsOffset < tableEnd)
            Fail("pixel data offset " + Str(bitsOffset) + " lies inside the headers and colour table, which end at " +
                 Str(tableEnd));
    }
    const std::uint64_t available = data.size() - bitsOffset;

    if (compression == BI_RGB) {
        const std::uint64_t stride = RowStride(static_cast<std::uint64_t>(width), bpp);
        const std::uint64_t need = stride * static_cast<std::uint64_t>(height);
        if (need > available)
            Fail("pixel data is truncated: " + Str(width) + " x " + Str(height) + " pixels at " +
                 Str(static_cast<int>(bpp)) + " bits need " + Str(need) + " bytes, only " + Str(available) + " present");
        if (icon) {
            const std::uint64_t maskNeed = RowStride(static_cast<std::uint64_t>(width), 1) * static_cast<std::uint64_t>(height);
            if (maskNeed > available - need)
                Fail("icon mask is truncated: it needs " + Str(maskNeed) + " bytes, only " + Str(available - need) +
                     " present");
        }
        p.Bits = data.subspan(bitsOffset, need);
    } else {
        // biSizeImage is the compressed length; 0 (seen in careless writers) means "up to the end".
        std::uint64_t length = available;
        if (sizeImage != 0) {
            if (sizeImage > available)
                Fail("compressed pixel data of " + Str(sizeImage) + " bytes runs past the end of the data (" +
                     Str(available) + " bytes after the pixel data offset)");
            length = sizeImage;
        }
        p.Bits = data.subspan(bitsOffset, length);
    }

    p.Info.Width = static_cast<int>(width);
    p.Info.Height = static_cast<int>(height);
    p.Info.BitsPerPixel = bpp;
    p.Info.Compression = compression;
    p.Info.PaletteEntries = static_cast<int>(entries);
    p.Info.ImageSize = static_cast<std::uint32_t>(p.Bits.size());
    p.Info.XPelsPerMeter = xppm;
    p.Info.YPelsPerMeter = yppm;
    p.Info.TopDown = topDown;
    return p;
}

// ---- pixel decoding ----------------------------------------------------------------------------

// Uncompressed 1-, 4- or 8-bit rows into indices, top row first.
std::vector<std::uint8_t> DecodeIndexedRows(const TParsed& p) {
    const int w = p.Info.Width, h = p.Info.Height, bpp = p.Info.BitsPerPixel;
    const std::size_t stride = RowStride(static_cast<std::uint64_t>(w), bpp);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
    for (int stored = 0; stored < h; ++stored) {
        const int y = p.Info.TopDown ? stored : h - 1 - stored;
        const std::uint8_t* row = p.Bits.data() + stored * stride;
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1: dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
            case 4: dst[x] = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4); break;
            default: dst[x] = row[x]; break;
            }
        }
    }
    return out;
}

// Run-length compressed data (BI_RLE8 or BI_RLE4) into indices, top row first. The stream is a series
// of byte pairs: count > 0 repeats a value (RLE4: alternates its two nibbles); count 0 escapes to
// end of line (0), end of bitmap (1), delta (2, then dx, dy) or an absolute run of that many pixels
// padded to a 16-bit boundary. Pixels the stream skips keep index 0.
std::vector<std::uint8_t> DecodeRle(const TParsed& p) {
    const bool rle4 = p.Info.Compression == BI_RLE4;
    const int w = p.Info.Width, h = p.Info.Height;
    const Bytes s = p.Bits;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h, 0);
    int x = 0, y = 0;  // y counts rows from the bottom, as the stream does
    std::size_t pos = 0;
    const auto where = [&] { return " at byte " + Str(static_cast<std::uint64_t>(pos)) + " of the compressed data"; };
    const auto put = [&](int px, std::uint8_t index) {
        out[static_cast<std::size_t>(h - 1 - y) * w + px] = index;
    };
    for (;;) {
        if (s.size() - pos < 2) {
            if (y == h && x == 0 && pos == s.size()) break;  // every row ended; only the end marker is missing
            Fail("compressed data ends before the end-of-bitmap marker" + where());
        }
        const int count = s[pos], value = s[pos + 1];
        if (count > 0) {
            if (y >= h) Fail("run of " + Str(count) + " pixels lies above the last row" + where());
            if (x + count > w)
                Fail("run of " + Str(count) + " pixels at column " + Str(x) + " goes past the end of a row of " +
                     Str(w) + where());
            for (int i = 0; i < count; ++i)
                put(x + i, static_cast<std::uint8_t>(rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value));
            x += count;
            pos += 2;
            continue;
        }
        switch (value) {
        case 0:  // end of line
            if (y >= h) Fail("end-of-line marker after the last row" + where());
            x = 0;
            ++y;
            pos += 2;
            break;
        case 1:  // end of bitmap
            return out;
        case 2: {  // delta: move right dx and up dy
            if (s.size() - pos < 4) Fail("delta escape is cut off by the end of the data" + where());
            const int dx = s[pos + 2], dy = s[pos + 3];
            if (x + dx > w || y + dy >= h)
                Fail("delta (" + Str(dx) + ", " + Str(dy) + ") from column " + Str(x) + ", row " + Str(y) +
                     " moves past the end of the image" + where());
            x += dx;
            y += dy;
            pos += 4;
            break;
        }
        default: {  // absolute run of `value` pixels
            const int n = value;
            std::size_t bytes = rle4 ? (static_cast<std::size_t>(n) + 1) / 2 : static_cast<std::size_t>(n);
            bytes += bytes & 1;  // runs end on a 16-bit boundary
            if (s.size() - pos - 2 < bytes)
                Fail("absolute run of " + Str(n) + " pixels runs past the end of the data" + where());
            if (y >= h) Fail("absolute run of " + Str(n) + " pixels lies above the last row" + where());
            if (x + n > w)
                Fail("absolute run of " + Str(n) + " pixels at column " + Str(x) + " goes past the end of a row of " +
                     Str(w) + where());
            const std::uint8_t* src = s.data() + pos + 2;
            for (int i = 0; i < n; ++i)
                put(x + i, static_cast<std::uint8_t>(rle4 ? ((i & 1) ? src[i >> 1] & 0x0F : src[i >> 1] >> 4) : src[i]));
            x += n;
            pos += 2 + bytes;
            break;
        }
        }
    }
    return out;
}

std::vector<std::uint8_t> DecodeIndices(const TParsed& p) {
    std::vector<std::uint8_t> indices = p.Info.Compression == BI_RGB ? DecodeIndexedRows(p) : DecodeRle(p);
    const std::size_t entries = p.Palette.size();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= entries)
            Fail("pixel (" + Str(static_cast<std::uint64_t>(i % p.Info.Width)) + ", " +
                 Str(static_cast<std::uint64_t>(i / p.Info.Width)) + ") uses colour index " + Str(static_cast<int>(indices[i])) +
                 ", beyond the colour table of " + Str(static_cast<std::uint64_t>(entries)) + " entries");
    }
    return indices;
}

// Uncompressed 8-bit rows straight into pixels through the colour table, in one pass over each row;
// false, with nothing promised about the pixels, when some index lies beyond the table.
bool Decode8BitRows(const TParsed& p, TSurface& surface) {
    const int w = p.Info.Width, h = p.Info.Height;
    std::array<TPixel, 256> colours{};
    for (std::size_t i = 0; i < p.Palette.size() && i < colours.size(); ++i) colours[i] = PixelOf(p.Palette[i]);
    const std::size_t stride = RowStride(static_cast<std::uint64_t>(w), 8);
    const TSurfaceView view = surface.View();
    std::uint8_t highest = 0;
    for (int stored = 0; stored < h; ++stored) {
        const std::uint8_t* row = p.Bits.data() + stored * stride;
        TPixel* dst = view.Row(p.Info.TopDown ? stored : h - 1 - stored);
        for (int x = 0; x < w; ++x) {
            highest = std::max(highest, row[x]);
            dst[x] = colours[row[x]];
        }
    }
    return highest < p.Palette.size();
}

TSurface DecodeSurface(const TParsed& p) {
    const int w = p.Info.Width, h = p.Info.Height, bpp = p.Info.BitsPerPixel;
    TSurface surface(w, h);
    // The program's own pictures: no list of indices on the way.
    if (bpp == 8 && p.Info.Compression == BI_RGB && Decode8BitRows(p, surface)) return surface;
    if (bpp <= 8) {  // the general way, which also names the first pixel with a colour beyond the table
        const std::vector<std::uint8_t> indices = DecodeIndices(p);
        TPixel* dst = surface.View().Pixels;
        for (std::size_t i = 0; i < indices.size(); ++i) dst[i] = PixelOf(p.Palette[indices[i]]);
        return surface;
    }
    const std::size_t stride = RowStride(static_cast<std::uint64_t>(w), bpp);
    const int step = bpp / 8;  // 24 bits: blue, green, red; 32 bits: the same plus an unused byte
    for (int stored = 0; stored < h; ++stored) {
        const int y = p.Info.TopDown ? stored : h - 1 - stored;
        const std::uint8_t* row = p.Bits.data() + stored * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* px = row + static_cast<std::size_t>(x) * step;
            surface.At(x, y) = PixelOf(RGB(px[2], px[1], px[0]));
        }
    }
    return surface;
}

}  // namespace

// ---- public readers ----------------------------------------------------------------------------

TSurface ReadDib(std::span<const std::uint8_t> data, TDibInfo* info) {
    const TParsed p = ParseHeaders(data, false);
    TSurface surface = DecodeSurface(p);
    if (info) *info = p.Info;
    return surface;
}

TDibInfo ReadDibInfo(std::span<const std::uint8_t> data) { return ParseHeaders(data, false).Info; }

TIndexedImage ReadIndexedDib(std::span<const std::uint8_t> data, TDibInfo* info) {
    TParsed p = ParseHeaders(data, false);
    if (p.Info.BitsPerPixel > 8)
        Fail("a " + Str(p.Info.BitsPerPixel) + "-bit bitmap has no colour indices to keep");
    TIndexedImage image;
    image.Width = p.Info.Width;
    image.Height = p.Info.Height;
    image.BitsPerPixel = p.Info.BitsPerPixel;
    image.Indices = DecodeIndices(p);
    image.Palette = std::move(p.Palette);
    image.PixelsPerMeter = p.Info.XPelsPerMeter;
    if (info) *info = p.Info;
    return image;
}

TSurface ReadIcon(std::span<const std::uint8_t> data) {
    constexpr std::size_t kDirSize = 6, kEntrySize = 16;
    Need(data, 0, kDirSize, "the icon directory");
    if (Le16(data, 0) != 0) Fail("not an icon file: the directory's reserved word is not 0");
    const std::uint16_t type = Le16(data, 2);
    if (type == 2) Fail("this is a cursor file, not an icon file");
    if (type != 1) Fail("not an icon file: resource type " + Str(static_cast<int>(type)));
    const std::uint16_t count = Le16(data, 4);
    if (count == 0) Fail("icon file holds no images");
    Need(data, kDirSize, static_cast<std::uint64_t>(count) * kEntrySize, "the icon directory entries");
    const std::uint32_t bytes = Le32(data, kDirSize + 8);
    const std::uint32_t offset = Le32(data, kDirSize + 12);
    const std::uint64_t dirEnd = kDirSize + static_cast<std::uint64_t>(count) * kEntrySize;
    if (offset < dirEnd) Fail("icon image offset " + Str(offset) + " lies inside the icon directory");
    if (offset > data.size() || bytes > data.size() - offset)
        Fail("icon image of " + Str(bytes) + " bytes at offset " + Str(offset) + " runs past the end of the data (" +
             Str(static_cast<std::uint64_t>(data.size())) + " bytes)");
    const Bytes image = data.subspan(offset, bytes);
    static constexpr std::array<std::uint8_t, 4> kPngSignature{0x89, 'P', 'N', 'G'};
    if (image.size() >= 4 && std::equal(kPngSignature.begin(), kPngSignature.end(), image.begin()))
        Fail("PNG icons are not supported");
    return DecodeSurface(ParseHeaders(image, true));
}
