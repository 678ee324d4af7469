// Sampling, resampling and brush dabs for the float canvases the pictures are painted on.
#include "tools/art/Canvas.h"

#include "tools/art/Random.h"

namespace art {

TRgb TCanvas::Sample(float x, float y) const {
    // Pixel centres lie at half positions, so 0.5 is taken off to get an index. At scale 2, x = 1
    // gives 1.5, midway between pixels 1 and 2.
    float fx = x * FScale - 0.5f, fy = y * FScale - 0.5f;
    fx = std::clamp(fx, 0.0f, static_cast<float>(FWidth - 1));
    fy = std::clamp(fy, 0.0f, static_cast<float>(FHeight - 1));
    // Stopping one short of the last pixel keeps a right-hand neighbour: at width 10, fx = 9 gives
    // ix = 8 and tx = 1. A canvas one pixel wide uses pixel 0 for both.
    const int ix = std::min(static_cast<int>(fx), FWidth - 2 < 0 ? 0 : FWidth - 2);
    const int iy = std::min(static_cast<int>(fy), FHeight - 2 < 0 ? 0 : FHeight - 2);
    const float tx = fx - ix, ty = fy - iy;
    const int ix1 = std::min(ix + 1, FWidth - 1), iy1 = std::min(iy + 1, FHeight - 1);
    const TRgb top = Mix(At(ix, iy), At(ix1, iy), tx);
    const TRgb bottom = Mix(At(ix, iy1), At(ix1, iy1), tx);
    return Mix(top, bottom, ty);
}

TCanvas Downsample(const TCanvas& src, int factor) {
    // Source rows and columns left over by the division are dropped. The scale shrinks with the
    // size, so picture units keep their meaning.
    TCanvas out(src.Width() / factor, src.Height() / factor, src.Scale() / factor, TRgb{});
    const float norm = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            TRgb sum;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) sum = sum + src.At(x * factor + i, y * factor + j);
            out.At(x, y) = sum * norm;
            // Regions are labels and cannot be averaged, so one source pixel decides: for a factor
            // of 4, the one at (2, 2) in its block.
            out.SetRegion(x, y, src.RegionAt(x * factor + factor / 2, y * factor + factor / 2));
        }
    return out;
}

TCanvas ResampleArea(const TCanvas& src, float sx, float sy, float sw, float sh, int width, int height) {
    TCanvas out(width, height, 1, TRgb{});
    const float kx = sw / static_cast<float>(width), ky = sh / static_cast<float>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float x0 = sx + x * kx, x1 = x0 + kx, y0 = sy + y * ky, y1 = y0 + ky;
            TRgb sum;
            float weight = 0;
            // Floor and ceil take in partly covered pixels too. A span from 1.5 to 3.25 visits
            // pixels 1, 2 and 3 with weights 0.5, 1 and 0.25.
            for (int j = static_cast<int>(std::floor(y0)); j < static_cast<int>(std::ceil(y1)); ++j)
                for (int i = static_cast<int>(std::floor(x0)); i < static_cast<int>(std::ceil(x1)); ++i) {
                    if (i < 0 || j < 0 || i >= src.Width() || j >= src.Height()) continue;
                    const float wx = std::min<float>(x1, i + 1) - std::max<float>(x0, i);
                    const float wy = std::min<float>(y1, j + 1) - std::max<float>(y0, j);
                    if (wx <= 0 || wy <= 0) continue;
                    sum = sum + src.At(i, j) * (wx * wy);
                    weight += wx * wy;
                }
            // Dividing by the weight actually gathered keeps pixels at the source's border from
            // darkening; one wholly outside it becomes black.
            out.At(x, y) = weight > 0 ? sum * (1.0f / weight) : TRgb{};
        }
    return out;
}

void StampStroke(TCanvas& canvas, const TStroke& s) {
    const float c = std::cos(s.Angle), sn = std::sin(s.Angle);
    const float hl = s.Length * 0.5f, hw = s.Width * 0.5f;
    // Far enough for any angle, so the box need not be rotated with the stroke.
    const float reach = hl + hw + std::fabs(s.Bend);
    // The region passed is not used, as setRegion is false: strokes leave the labels as they were.
    canvas.Paint(s.X - reach, s.Y - reach, s.X + reach, s.Y + reach, TRegion::Background, false,
                 [&](float x, float y, TRgb& col) {
                     const float dx = x - s.X, dy = y - s.Y;
                     const float along = dx * c + dy * sn;
                     const float u = along / hl;
                     if (u <= -1 || u >= 1) return 0.0f;
                     // A bent stroke: the centre line bows by Bend at the middle and not at the ends.
                     const float across = -dx * sn + dy * c - s.Bend * (1 - u * u);
                     const float v = across / hw;
                     if (v <= -1 || v >= 1) return 0.0f;
                     // Paint runs thin at the tail and piles up a little where the brush lands.
                     const float ends = Smoothstep(1.0f, 0.55f, std::fabs(u)) * (0.8f + 0.2f * (1 - u));
                     const float sides = Smoothstep(1.0f, 0.45f, std::fabs(v));
                     // Each bristle carries its own load of paint; towards the tail the brush runs dry
                     // and the stroke breaks into streaks.
                     const float bristle = ValueNoise(v * 4.5f + s.Phase * 7.0f, u * 0.7f + s.Phase, 7);
                     const float load = 0.55f + 0.45f * bristle;
                     // The added term falls from 0.6 at the start to 0 at the tail, so there only
                     // bristles above 0.1 still leave paint.
                     const float dry = Smoothstep(0.1f, 0.4f, bristle + 0.6f * (1 - u) * 0.5f);
                     // The incoming col is the paint already on the canvas. Its share grows from 0
                     // at the start to Pickup at the tail: with 0.4, it is 0.2 in the middle.
                     col = s.Pickup > 0 ? Mix(s.Color, col, s.Pickup * 0.5f * (1 + u)) : s.Color;
                     return s.Alpha * ends * sides * load * dry;
                 });
}

TRgb8 To8(TRgb c) {
    // Clamping must come first, since a value outside 0..255 would wrap in the cast. 0.5 becomes
    // 127.5 and rounds to 128.
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    return {q(c.R), q(c.G), q(c.B)};
}

}  // namespace art
