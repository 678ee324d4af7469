// Draws the four push-button bitmaps (released and pressed, for a white and a grey ground) as RLE8 files.
//
// Usage: button_bitmaps <output folder> (made if missing)
// Writes button1a.bmp, button1b.bmp, button2a.bmp and button2b.bmp: 37 x 41 pixels, 8 bits, BI_RLE8,
// each with a colour table of its own; and the same drawn for screens of 2 and 3 device pixels per pixel
// (button1a_2x.bmp, ..., button2b_3x.bmp), from the same shapes at two and three times the pixels. The button control cuts every bitmap into a left cap (columns
// 0..15), a one-pixel slice (column 16) that it stretches across the middle, and a right cap (columns
// 17..36), so the disc's middle lies near column 16 and column 16 holds the disc's full height and the
// shadow below it: stretched, it becomes a long black bar with round ends over a continuous shadow.
//
// Everything is computed in doubles in a fixed order from exactly representable inputs, so the output is
// the same byte for byte on every run (a test compares it with the committed files).
#include "tools/lib/DibWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 37;            // pixels
constexpr int kHeight = 41;           // pixels
constexpr int kPixelsPerMeter = 3780;  // 96 dots per inch
constexpr int kSub = 4;               // supersamples per pixel, each way
constexpr int kPressDx = 4;           // pixels the disc moves right when pressed
constexpr int kPressDy = 5;           // pixels it moves down

// An ellipse by its bounding box in pixel-edge coordinates: pixel x covers [x, x + 1).
struct TEllipse {
    double Left, Top, Right, Bottom;
    TEllipse Offset(double dx, double dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
};

struct TLook {
    const char* FileName;
    TColor Ground;         // the colour of the window the button sits on
    TEllipse Disc;         // where the released disc lies
    bool Pressed;          // pressed: the disc sits on the ground, moved down-right, and casts no shadow
    TColor ShadowTint;     // what the shadow darkens the ground towards
    double ShadowOpacity;  // 0..1 at the shadow's darkest
};

// A grey image of doubles, row-major; used for coverage and shadow strength (0..1).
struct TField {
    int Width = 0, Height = 0;
    std::vector<double> Values;
    TField(int w, int h) : Width(w), Height(h), Values(static_cast<std::size_t>(w) * h, 0.0) {}
    double& At(int x, int y) { return Values[static_cast<std::size_t>(y) * Width + x]; }
    double At(int x, int y) const { return Values[static_cast<std::size_t>(y) * Width + x]; }
};

// Fraction of each pixel inside the ellipse, from kSub × kSub samples; the field's pixel (0, 0) is
// the picture's pixel (originX, originY), and scale field pixels make one picture pixel (the ellipse is
// in picture pixels). At scale 1 the test is exact: every sample position is a multiple of 1/8 and the
// radii are halves, so no rounding can tip a sample either way.
TField Coverage(const TEllipse& e, int width, int height, int originX, int originY, int scale = 1) {
    TField f(width, height);
    const double cx = (e.Left + e.Right) / 2, cy = (e.Top + e.Bottom) / 2;
    const double rx = (e.Right - e.Left) / 2, ry = (e.Bottom - e.Top) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int inside = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    const double dx = (originX + x + (i + 0.5) / kSub) / scale - cx;
                    const double dy = (originY + y + (j + 0.5) / kSub) / scale - cy;
                    if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) ++inside;
                }
            f.At(x, y) = static_cast<double>(inside) / (kSub * kSub);
        }
    return f;
}

// Separable blur with binomial weights C(order, k) / 2^order: a close, exactly computable cousin of a
// Gaussian with sigma = sqrt(order) / 2. Outside the field counts as 0.
TField Blur(const TField& in, int order) {
    std::vector<double> weights(order + 1, 1.0);
    for (int k = 1; k <= order; ++k) weights[k] = weights[k - 1] * (order - k + 1) / k;
    const double total = std::ldexp(1.0, order);
    for (double& w : weights) w /= total;
    const int radius = order / 2;
    TField across(in.Width, in.Height), out(in.Width, in.Height);
    for (int y = 0; y < in.Height; ++y)
        for (int x = 0; x < in.Width; ++x) {
            double sum = 0;
            for (int k = 0; k <= order; ++k) {
                const int sx = x + k - radius;
                if (sx >= 0 && sx < in.Width) sum += weights[k] * in.At(sx, y);
            }
            across.At(x, y) = sum;
        }
    for (int y = 0; y < in.Height; ++y)
        for (int x = 0; x < in.Width; ++x) {
            double sum = 0;
            for (int k = 0; k <= order; ++k) {
                const int sy = y + k - radius;
                if (sy >= 0 && sy < in.Height) sum += weights[k] * across.At(x, sy);
            }
            out.At(x, y) = sum;
        }
    return out;
}

double SmoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// How strongly the released disc shades the ground (0..1): the disc's outline moved down-right where
// the pressed disc will sit, blurred, and faded to nothing over the last pixels before the right and
// bottom edges so the bitmap meets the ground without a seam.
TField Shadow(const TEllipse& disc, int scale) {
    const int margin = 12 * scale;             // pixels of canvas around the bitmap so the blur sees the whole disc
    const int blurOrder = 20 * scale * scale;  // sigma of about 2.2 picture pixels
    const double fadeWidth = 4.0 * scale;      // pixels over which the shadow dies out at the right and bottom
    const int width = kWidth * scale, height = kHeight * scale;
    const TField outline = Coverage(disc.Offset(kPressDx, kPressDy), width + 2 * margin, height + 2 * margin,
                                    -margin, -margin, scale);
    const TField blurred = Blur(outline, blurOrder);
    TField shadow(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double fade = SmoothStep((width - 1 - x) / fadeWidth) * SmoothStep((height - 1 - y) / fadeWidth);
            shadow.At(x, y) = blurred.At(x + margin, y + margin) * fade;
        }
    return shadow;
}

unsigned Mix(unsigned from, unsigned to, double t) {
    return static_cast<unsigned>(std::lround(from + (static_cast<double>(to) - from) * t));
}

TColor MixColor(TColor from, TColor to, double t) {
    return RGB(Mix(GetRValue(from), GetRValue(to), t), Mix(GetGValue(from), GetGValue(to), t),
               Mix(GetBValue(from), GetBValue(to), t));
}

// The picture in true colour at scale pixels per picture pixel, top row first.
std::vector<TColor> Draw(const TLook& look, int scale) {
    const int width = kWidth * scale, height = kHeight * scale;
    const TEllipse disc = look.Pressed ? look.Disc.Offset(kPressDx, kPressDy) : look.Disc;
    const TField cover = Coverage(disc, width, height, 0, 0, scale);
    const TField shadow = look.Pressed ? TField(width, height) : Shadow(look.Disc, scale);
    std::vector<TColor> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Shadow strength in steps of 1/32 keeps the palette small; the eye cannot tell the steps.
            const double shade = std::round(shadow.At(x, y) * look.ShadowOpacity * 32) / 32;
            const TColor under = MixColor(look.Ground, look.ShadowTint, shade);
            pixels.push_back(MixColor(under, clBlack, cover.At(x, y)));
        }
    return pixels;
}

// The picture as indices into a colour table of its own distinct colours (sorted, so the order never
// depends on the drawing order), padded with black to 256 entries.
TIndexedImage Quantise(const std::vector<TColor>& pixels, int scale) {
    std::map<TColor, std::uint8_t> indexOf;
    for (TColor c : pixels) indexOf.emplace(c, 0);
    if (indexOf.size() > 256) throw EDibError("the picture has " + std::to_string(indexOf.size()) + " colours, more than 256");
    TIndexedImage image;
    image.Width = kWidth * scale;
    image.Height = kHeight * scale;
    image.BitsPerPixel = 8;
    image.PixelsPerMeter = kPixelsPerMeter;
    for (auto& [color, index] : indexOf) {
        index = static_cast<std::uint8_t>(image.Palette.size());
        image.Palette.push_back(color);
    }
    image.Palette.resize(256, clBlack);
    for (TColor c : pixels) image.Indices.push_back(indexOf.at(c));
    return image;
}

constexpr TColor kWhiteGround = RGB(255, 255, 255);
constexpr TColor kGreyGround = RGB(189, 189, 189);

// Set 1 is for a white ground and casts a light, slightly blue shadow; set 2 is for the grey ground
// and casts a grey one. The two released discs differ a little in height (28 and 30 pixels).
const TLook kLooks[] = {
    {"button1a.bmp", kWhiteGround, {1, 1, 28, 29}, false, RGB(96, 96, 136), 0.375},
    {"button1b.bmp", kWhiteGround, {1, 1, 28, 29}, true, RGB(96, 96, 136), 0.375},
    {"button2a.bmp", kGreyGround, {1, 0, 28, 30}, false, clBlack, 0.625},
    {"button2b.bmp", kGreyGround, {1, 0, 28, 30}, true, clBlack, 0.625},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        for (const TLook& look : kLooks)
            for (int scale : {1, 2, 3}) {
                const std::vector<std::uint8_t> bytes = WriteDibFile(Quantise(Draw(look, scale), scale), BI_RLE8);
                std::string name = look.FileName;
                if (scale > 1) name.insert(name.size() - 4, "_" + std::to_string(scale) + "x");
                const std::string path = folder + "/" + name;
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                out.close();
                if (!out) {
                    std::fprintf(stderr, "button_bitmaps: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "button_bitmaps: %s\n", e.what());
        return 1;
    }
    return 0;
}
