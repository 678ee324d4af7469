// Bitmap files built field by field for the bitmap reader's and writer's tests, and the byte helpers they share.
#include "tests/support/HandBuiltDib.h"

namespace hand_built_dib {

// Builds bitmap files in memory and reads or patches little-endian fields in them. Build appends
// the parts in file order through Put16 and Put32, and Rle8 is a short way into it for one kind of
// bitmap. Get16, Get32, Set16 and Set32 index without a bounds check, so the whole field must lie
// inside the vector. PatternImage and TestPalette give repeatable input, and Colors and Lookup
// turn surfaces and indices into colour lists that can be compared.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::uint16_t Get16(const Bytes& d, std::size_t pos) { return static_cast<std::uint16_t>(d[pos] | d[pos + 1] << 8); }

std::uint32_t Get32(const Bytes& d, std::size_t pos) {
    // The top byte is widened to unsigned before its shift, so a value of 0x80 or more does not
    // land in the sign bit of an int.
    return d[pos] | d[pos + 1] << 8 | d[pos + 2] << 16 | static_cast<std::uint32_t>(d[pos + 3]) << 24;
}

void Set16(Bytes& d, std::size_t pos, std::uint32_t v) {
    d[pos] = static_cast<std::uint8_t>(v);
    d[pos + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Set32(Bytes& d, std::size_t pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes Truncated(Bytes b, std::size_t n) {
    // An n above the current size lengthens the copy with zero bytes instead of cutting it.
    b.resize(n);
    return b;
}

Bytes With16(Bytes b, std::size_t pos, std::uint32_t v) {
    Set16(b, pos, v);
    return b;
}

Bytes With32(Bytes b, std::size_t pos, std::uint32_t v) {
    Set32(b, pos, v);
    return b;
}

Bytes Build(const TDibSpec& s) {
    Bytes out;
    // Where the pixels start: with a file header, a 40-byte header and 2 palette entries this is
    // 14 + 40 + 8 = 62.
    const std::uint32_t offBits = (s.FileHeader ? 14 : 0) + s.HeaderSize + 4 * static_cast<std::uint32_t>(s.Palette.size());
    if (s.FileHeader) {
        out.push_back('B');
        out.push_back('M');
        Put32(out, offBits + static_cast<std::uint32_t>(s.Bits.size()));
        Put32(out, 0);
        Put32(out, offBits);
    }
    Put32(out, s.HeaderSize);
    Put32(out, static_cast<std::uint32_t>(s.Width));
    // A negative height wraps to its two's complement, so -2 is stored as FE FF FF FF.
    Put32(out, static_cast<std::uint32_t>(s.Height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(s.BitCount));
    Put32(out, s.Compression);
    Put32(out, static_cast<std::uint32_t>(s.Bits.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(s.Palette.size()));
    Put32(out, 0);
    // A size of 40 adds nothing and 108 adds 68 zero bytes. HeaderSize must be at least 40,
    // because the subtraction is unsigned.
    out.resize(out.size() + (s.HeaderSize - 40), 0);
    for (TColor c : s.Palette) {
        out.push_back(static_cast<std::uint8_t>(GetBValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetGValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetRValue(c)));
        out.push_back(0);
    }
    out.insert(out.end(), s.Bits.begin(), s.Bits.end());
    return out;
}

Bytes Rle8(int w, int h, int paletteSize, Bytes stream) {
    return Build({w, h, 8, BI_RLE8, TestPalette(paletteSize), std::move(stream)});
}

std::vector<TColor> Colors(const TSurface& s) {
    std::vector<TColor> out;
    for (TPixel p : s.Pixels()) out.push_back(ColorOf(p));
    return out;
}

std::vector<TColor> Lookup(const std::vector<TColor>& palette, const std::vector<std::uint8_t>& indices) {
    std::vector<TColor> out;
    // An index past the palette throws std::out_of_range, so a bad index cannot yield a made-up
    // colour.
    for (std::uint8_t i : indices) out.push_back(palette.at(i));
    return out;
}

std::vector<TColor> TestPalette(int n) {
    std::vector<TColor> p;
    // Red and green repeat after 16 entries: entry 1 is (16, 239, 1) and entry 17 is (16, 239,
    // 17).
    for (int i = 0; i < n; ++i) p.push_back(RGB(i * 16 % 256, 255 - i * 16 % 256, i));
    return p;
}

TIndexedImage PatternImage(int w, int h, int bpp, int paletteSize) {
    TIndexedImage img;
    img.Width = w;
    img.Height = h;
    img.BitsPerPixel = bpp;
    img.Palette = TestPalette(paletteSize);
    img.PixelsPerMeter = 3780;
    // The fixed seed gives the same picture on each run.
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            // In row 0, x from 0 to 6 is a run, 7 to 20 is noise and 21 to 27 is a run again; each
            // further row shifts the zones by 7 pixels.
            const bool runZone = (x / 7 + y) % 3 == 0;
            const int v = runZone ? (y % paletteSize) : static_cast<int>((seed >> 16) % paletteSize);
            img.Indices.push_back(static_cast<std::uint8_t>(v));
        }
    return img;
}

}  // namespace hand_built_dib
