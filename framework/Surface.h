// Pixel surfaces: an owning 32-bit bitmap buffer and non-owning views over one.
#pragma once

#include "framework/Types.h"

#include <cstdint>
#include <vector>

// One pixel as 0xFFRRGGBB; the top byte is always 0xFF so a surface can be handed to the screen as is.
using TPixel = std::uint32_t;

constexpr TPixel PixelOf(TColor c) { return 0xFF000000u | (c & 0x00FFFFFFu); }
constexpr TColor ColorOf(TPixel p) { return p & 0x00FFFFFFu; }

// A window onto pixels someone else owns. Stride is in pixels.
struct TSurfaceView {
    TPixel* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;

    TPixel* Row(int y) const { return Pixels + static_cast<std::ptrdiff_t>(y) * Stride; }
    TPixel& At(int x, int y) const { return Row(y)[x]; }
    TRect Rect() const { return {0, 0, Width, Height}; }
    bool IsEmpty() const { return Pixels == nullptr || Width <= 0 || Height <= 0; }
};

struct TConstSurfaceView {
    const TPixel* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;

    TConstSurfaceView() = default;
    TConstSurfaceView(const TPixel* p, int w, int h, int stride) : Pixels(p), Width(w), Height(h), Stride(stride) {}
    TConstSurfaceView(const TSurfaceView& v) : Pixels(v.Pixels), Width(v.Width), Height(v.Height), Stride(v.Stride) {}

    const TPixel* Row(int y) const { return Pixels + static_cast<std::ptrdiff_t>(y) * Stride; }
    TPixel At(int x, int y) const { return Row(y)[x]; }
    TRect Rect() const { return {0, 0, Width, Height}; }
    bool IsEmpty() const { return Pixels == nullptr || Width <= 0 || Height <= 0; }
};

// An owning, row-major pixel buffer.
class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height, TColor fill = clBlack) { Resize(width, height, fill); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool IsEmpty() const { return FWidth <= 0 || FHeight <= 0; }

    // New pixels take the fill colour; pixels inside both the old and the new size keep theirs.
    void Resize(int width, int height, TColor fill) {
        width = width < 0 ? 0 : width;
        height = height < 0 ? 0 : height;
        std::vector<TPixel> next(static_cast<std::size_t>(width) * height, PixelOf(fill));
        for (int y = 0; y < std::min(height, FHeight); ++y)
            for (int x = 0; x < std::min(width, FWidth); ++x)
                next[static_cast<std::size_t>(y) * width + x] = FPixels[static_cast<std::size_t>(y) * FWidth + x];
        FPixels.swap(next);
        FWidth = width;
        FHeight = height;
    }

    TSurfaceView View() { return {FPixels.data(), FWidth, FHeight, FWidth}; }
    TConstSurfaceView View() const { return {FPixels.data(), FWidth, FHeight, FWidth}; }
    TPixel At(int x, int y) const { return FPixels[static_cast<std::size_t>(y) * FWidth + x]; }
    TPixel& At(int x, int y) { return FPixels[static_cast<std::size_t>(y) * FWidth + x]; }
    const std::vector<TPixel>& Pixels() const { return FPixels; }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<TPixel> FPixels;
};
