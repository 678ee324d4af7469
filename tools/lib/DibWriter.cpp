// Writing device-independent bitmaps (uncompressed or RLE8) and one-image icons: the tools that make the
// committed pictures use it; the program itself only reads them.
#include "tools/lib/DibWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr int kMaxDimension = 16384;  // pixels either way, as the reader accepts

[[noreturn]] void Fail(const std::string& what) { throw EDibError(what); }

std::string Str(std::uint64_t v) { return std::to_string(v); }
std::string Str(int v) { return std::to_string(v); }
std::string Str(std::uint32_t v) { return std::to_string(v); }

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Patch32(std::vector<std::uint8_t>& out, std::size_t pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Bytes per stored row: rows are padded to a multiple of four bytes.
std::uint64_t RowStride(std::uint64_t width, unsigned bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// ---- rows, palette, RLE8 encoder, headers ------------------------------------------------------

void CheckWritable(const TIndexedImage& image, int maxDimension) {
    const int bpp = image.BitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8)
        Fail("cannot write " + Str(bpp) + " bits per pixel; palette images have 1, 4 or 8");
    if (image.Width <= 0 || image.Height <= 0 || image.Width > maxDimension || image.Height > maxDimension)
        Fail("cannot write an image of " + Str(image.Width) + " x " + Str(image.Height) + " pixels (1 to " +
             Str(maxDimension) + " either way)");
    if (image.Palette.empty() || image.Palette.size() > (std::size_t{1} << bpp))
        Fail("cannot write a palette of " + Str(static_cast<std::uint64_t>(image.Palette.size())) + " entries at " +
             Str(bpp) + " bits per pixel");
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    if (image.Indices.size() != count)
        Fail("image holds " + Str(static_cast<std::uint64_t>(image.Indices.size())) + " indices, not " +
             Str(static_cast<std::uint64_t>(count)));
    for (std::uint8_t index : image.Indices)
        if (index >= image.Palette.size())
            Fail("cannot write colour index " + Str(static_cast<int>(index)) + " with a palette of " +
                 Str(static_cast<std::uint64_t>(image.Palette.size())) + " entries");
}

void PutPalette(std::vector<std::uint8_t>& out, const std::vector<TColor>& palette, std::size_t entries) {
    for (std::size_t i = 0; i < entries; ++i) {
        const TColor c = i < palette.size() ? palette[i] : clBlack;
        out.push_back(static_cast<std::uint8_t>(GetBValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetGValue(c)));
        out.push_back(static_cast<std::uint8_t>(GetRValue(c)));
        out.push_back(0);
    }
}

// Stored rows, bottom row first, each padded to four bytes.
void PutRows(std::vector<std::uint8_t>& out, const TIndexedImage& image) {
    const std::size_t stride = RowStride(static_cast<std::uint64_t>(image.Width), image.BitsPerPixel);
    for (int y = image.Height - 1; y >= 0; --y) {
        const std::uint8_t* src = image.Indices.data() + static_cast<std::size_t>(y) * image.Width;
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.Width; ++x) {
            switch (image.BitsPerPixel) {
            case 1: row[x >> 3] |= static_cast<std::uint8_t>((src[x] & 1) << (7 - (x & 7))); break;
            case 4: row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? (src[x] & 0x0F) : (src[x] << 4)); break;
            default: row[x] = src[x]; break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// Length of the run of equal bytes starting at i, at most 255 (the longest one pair can say).
int RunLength(const std::uint8_t* row, int width, int i) {
    int n = 1;
    while (i + n < width && n < 255 && row[i + n] == row[i]) ++n;
    return n;
}

// RLE8: repeats of three or more become encoded runs. The stretches between them go out in absolute mode
// when they are three or longer and that is not longer than saying them as runs of one or two (a stretch
// like 5 6 6 is cheaper as two runs). Every row ends with end-of-line, the picture with end-of-bitmap.
void PutRle8(std::vector<std::uint8_t>& out, const TIndexedImage& image) {
    const int w = image.Width;
    for (int y = image.Height - 1; y >= 0; --y) {
        const std::uint8_t* row = image.Indices.data() + static_cast<std::size_t>(y) * w;
        int i = 0;
        while (i < w) {
            const int run = RunLength(row, w, i);
            if (run >= 3) {
                out.push_back(static_cast<std::uint8_t>(run));
                out.push_back(row[i]);
                i += run;
                continue;
            }
            // A literal stretch ends where a run of three begins: a pair inside it costs the same two
            // bytes as an encoded run and saves breaking the stretch.
            int j = i;
            while (j < w && j - i < 255 && (j == i || RunLength(row, w, j) < 3)) ++j;
            const int n = j - i;
            int runs = 0;  // the stretch as encoded runs: each change of value starts one
            for (int k = i; k < j; ++k) runs += k == i || row[k] != row[k - 1];
            if (n >= 3 && 2 + n + (n & 1) <= 2 * runs) {
                out.push_back(0);
                out.push_back(static_cast<std::uint8_t>(n));
                out.insert(out.end(), row + i, row + j);
                if (n & 1) out.push_back(0);
            } else {
                for (int k = i; k < j;) {
                    const int len = (k + 1 < j && row[k + 1] == row[k]) ? 2 : 1;
                    out.push_back(static_cast<std::uint8_t>(len));
                    out.push_back(row[k]);
                    k += len;
                }
            }
            i = j;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
}

// BITMAPINFOHEADER; sizeImage is patched by callers that know it only later.
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bpp, std::uint32_t compression,
                   std::uint32_t sizeImage, int pelsPerMeter, std::uint32_t clrUsed) {
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bpp));
    Put32(out, compression);
    Put32(out, sizeImage);
    Put32(out, static_cast<std::uint32_t>(pelsPerMeter));
    Put32(out, static_cast<std::uint32_t>(pelsPerMeter));
    Put32(out, clrUsed);
    Put32(out, 0);  // biClrImportant: all of them
}

}  // namespace

// ---- public writers ----------------------------------------------------------------------------

std::vector<std::uint8_t> WriteDibFile(const TIndexedImage& image, std::uint32_t compression) {
    CheckWritable(image, kMaxDimension);
    if (compression != BI_RGB && compression != BI_RLE8)
        Fail("cannot write compression " + Str(compression) + "; BI_RGB and BI_RLE8 are supported");
    if (compression == BI_RLE8 && image.BitsPerPixel != 8)
        Fail("BI_RLE8 needs an 8-bit image, not " + Str(image.BitsPerPixel) + " bits");

    const std::size_t paletteBytes = image.Palette.size() * 4;
    const std::size_t bitsOffset = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    std::vector<std::uint8_t> out;
    out.reserve(bitsOffset + static_cast<std::size_t>(image.Width) * image.Height + 64);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 0);  // file size, patched below
    Put32(out, 0);  // two reserved words
    Put32(out, static_cast<std::uint32_t>(bitsOffset));
    const std::size_t sizeImageAt = out.size() + 20;
    PutInfoHeader(out, image.Width, image.Height, image.BitsPerPixel, compression, 0, image.PixelsPerMeter,
                  static_cast<std::uint32_t>(image.Palette.size()));
    PutPalette(out, image.Palette, image.Palette.size());
    if (compression == BI_RLE8)
        PutRle8(out, image);
    else
        PutRows(out, image);
    if (out.size() > 0xFFFFFFFFu) Fail("bitmap file would be larger than 4 GiB");
    Patch32(out, 2, static_cast<std::uint32_t>(out.size()));
    Patch32(out, sizeImageAt, static_cast<std::uint32_t>(out.size() - bitsOffset));
    return out;
}

std::vector<std::uint8_t> WriteIconFile(const TIndexedImage& image) {
    CheckWritable(image, 256);
    const int w = image.Width, h = image.Height, bpp = image.BitsPerPixel;
    // Icon readers commonly assume a full colour table, so it is always written with 2^bpp entries.
    const std::size_t entries = std::size_t{1} << bpp;
    const std::size_t xorBytes = RowStride(static_cast<std::uint64_t>(w), bpp) * h;
    const std::size_t andBytes = RowStride(static_cast<std::uint64_t>(w), 1) * h;
    const std::size_t dibBytes = kInfoHeaderSize + entries * 4 + xorBytes + andBytes;
    constexpr std::uint32_t kImageOffset = 6 + 16;

    std::vector<std::uint8_t> out;
    out.reserve(kImageOffset + dibBytes);
    Put16(out, 0);  // reserved
    Put16(out, 1);  // type: icon
    Put16(out, 1);  // one image
    out.push_back(static_cast<std::uint8_t>(w == 256 ? 0 : w));  // 0 stands for 256
    out.push_back(static_cast<std::uint8_t>(h == 256 ? 0 : h));
    out.push_back(static_cast<std::uint8_t>(entries >= 256 ? 0 : entries));
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bpp));
    Put32(out, static_cast<std::uint32_t>(dibBytes));
    Put32(out, kImageOffset);
    // The DIB's height counts the colour bits and the AND mask; an all-zero mask keeps every pixel opaque.
    PutInfoHeader(out, w, 2 * h, bpp, BI_RGB, static_cast<std::uint32_t>(xorBytes + andBytes), 0, 0);
    PutPalette(out, image.Palette, entries);
    PutRows(out, image);
    out.insert(out.end(), andBytes, 0);
    return out;
}
