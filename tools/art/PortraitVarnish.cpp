// Ages the portrait's surface: varnish, craquelure and the grain of the finished picture.
#include "tools/art/PortraitShared.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art::portrait {

// ---- Varnish and craquelure --------------------------------------------------------------------

namespace {

// Distance to the nearest crack of a cell network about 8 pixels across.
float CrackDistance(float x, float y) {
    const float cell = 8;
    const float gx = x / cell, gy = y / cell;
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    float d1 = 1e9f, d2 = 1e9f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const float fx = ix + i + 0.15f + 0.7f * Hash2(ix + i, iy + j, 61);
            const float fy = iy + j + 0.15f + 0.7f * Hash2(ix + i, iy + j, 62);
            const float d = std::hypot(gx - fx, gy - fy);
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    return (d2 - d1) * 0.5f * cell;
}

}  // namespace

void AgeTheSurface(TCanvas& c) {
    for (int py = 0; py < c.Height(); ++py)
        for (int px = 0; px < c.Width(); ++px) {
            const float x = (px + 0.5f) / c.Scale(), y = (py + 0.5f) / c.Scale();
            TRgb col = c.At(px, py);
            // A warm, slightly yellowed varnish pulls the colours together.
            const float l = Luma(col);
            col = Mix(col, TRgb{l, l, l}, 0.12f);
            col = col * TRgb{1.02f, 0.98f, 0.84f};
            // Glazes never lie perfectly even: warm and cool patches drift across the whole picture.
            const float glaze = Fbm(x * 0.02f, y * 0.02f, 3, 64) - 0.5f;
            col = col * TRgb{1 + 0.08f * glaze, 1 + 0.03f * glaze, 1 - 0.06f * glaze};
            // Fine cracks, stronger in some patches than others.
            const float strength = Smoothstep(0.35f, 0.75f, Fbm(x * 0.03f, y * 0.03f, 3, 63));
            const float crack = Smoothstep(0.3f, 0.0f, CrackDistance(x, y)) * strength;
            col = col * (1 - 0.09f * crack);
            // Grain of the canvas under the paint.
            const float weave = 0.5f * (std::sin(x * 2.6f) * std::sin(y * 2.6f));
            col = col * (1 + 0.018f * weave);
            c.At(px, py) = col;
        }
}

void AddNoise(TCanvas& c) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float n = (Hash2(x, y, 71) - 0.5f) * 0.022f;
            TRgb& p = c.At(x, y);
            p = p + TRgb{n, n, n * 0.8f};
        }
}

}  // namespace art::portrait
