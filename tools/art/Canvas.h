// Float RGB pictures to paint on at high resolution, and the small colour maths the painting shares.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace art {

struct TRgb {
    float R = 0, G = 0, B = 0;  // linear-ish display values, 0..1
};

inline TRgb operator+(TRgb a, TRgb b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
inline TRgb operator-(TRgb a, TRgb b) { return {a.R - b.R, a.G - b.G, a.B - b.B}; }
inline TRgb operator*(TRgb a, float k) { return {a.R * k, a.G * k, a.B * k}; }
inline TRgb operator*(TRgb a, TRgb b) { return {a.R * b.R, a.G * b.G, a.B * b.B}; }

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline TRgb Mix(TRgb a, TRgb b, float t) { return a + (b - a) * t; }
inline float Smoothstep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Gauss(float dx, float dy, float sx, float sy) {
    return std::exp(-0.5f * ((dx * dx) / (sx * sx) + (dy * dy) / (sy * sy)));
}
inline float Luma(TRgb c) { return 0.299f * c.R + 0.587f * c.G + 0.114f * c.B; }
inline TRgb Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// Which part of the picture a pixel belongs to; the brushwork picks its strokes by it.
enum class TRegion : std::uint8_t { Background, Dress, Skin, Face, Hair, Hands };

class TCanvas {
public:
    TCanvas() = default;
    // Scale is pixels per picture unit, so painting code can work in the final picture's coordinates.
    TCanvas(int width, int height, float scale, TRgb fill)
        : FWidth(width), FHeight(height), FScale(scale),
          FPixels(static_cast<std::size_t>(width) * height, fill),
          FRegions(static_cast<std::size_t>(width) * height, TRegion::Background) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    float Scale() const { return FScale; }
    TRgb& At(int x, int y) { return FPixels[Index(x, y)]; }
    TRgb At(int x, int y) const { return FPixels[Index(x, y)]; }
    TRegion RegionAt(int x, int y) const { return FRegions[Index(x, y)]; }
    void SetRegion(int x, int y, TRegion r) { FRegions[Index(x, y)] = r; }

    // Bilinear sample at a point in picture units, clamped at the edges.
    TRgb Sample(float x, float y) const;

    void Blend(int x, int y, TRgb c, float alpha) {
        TRgb& p = At(x, y);
        p = Mix(p, c, alpha);
    }

    // Calls shade(x, y, colour) -> alpha for every pixel centre in the box (picture units) and blends
    // the colour over it. Pixels painted mostly opaque take the region given.
    template <class F>
    void Paint(float x0, float y0, float x1, float y1, TRegion region, bool setRegion, F&& shade) {
        const int px0 = std::max(0, static_cast<int>(std::floor(x0 * FScale)));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0 * FScale)));
        const int px1 = std::min(FWidth, static_cast<int>(std::ceil(x1 * FScale)));
        const int py1 = std::min(FHeight, static_cast<int>(std::ceil(y1 * FScale)));
        for (int py = py0; py < py1; ++py)
            for (int px = px0; px < px1; ++px) {
                const float x = (static_cast<float>(px) + 0.5f) / FScale;
                const float y = (static_cast<float>(py) + 0.5f) / FScale;
                TRgb c = At(px, py);
                const float a = Clamp01(shade(x, y, c));
                if (a <= 0) continue;
                Blend(px, py, c, a);
                if (setRegion && a > 0.5f) SetRegion(px, py, region);
            }
    }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * FWidth + x; }

    int FWidth = 0;
    int FHeight = 0;
    float FScale = 1;  // canvas pixels per picture unit
    std::vector<TRgb> FPixels;
    std::vector<TRegion> FRegions;
};

// Box-filters a canvas down by a whole factor; the regions take the top-left sample.
TCanvas Downsample(const TCanvas& src, int factor);

// Averages the source rectangle (in source pixels, fractional edges weighted by coverage) into a
// width × height canvas: the miniatures are made this way.
TCanvas ResampleArea(const TCanvas& src, float sx, float sy, float sw, float sh, int width, int height);

// One dab of paint: an elongated, bristle-textured, soft-ended stroke.
struct TStroke {
    float X = 0, Y = 0;      // centre, picture units
    float Angle = 0;         // radians, direction of the stroke
    float Length = 4;        // picture units
    float Width = 1.5f;      // picture units
    float Alpha = 0.4f;      // opacity at the stroke's middle
    float Phase = 0;         // shifts the bristle pattern so strokes differ
    float Bend = 0;          // picture units the stroke's middle bows to its left, so strokes can follow a curve
    float Pickup = 0;        // 0..1: how much wet paint underneath the tail drags along and mixes in
    TRgb Color;
};

void StampStroke(TCanvas& canvas, const TStroke& stroke);

// Rounds to 8-bit channels, as the stored pictures hold them.
struct TRgb8 {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TRgb8&, const TRgb8&) = default;
};
TRgb8 To8(TRgb c);

}  // namespace art
