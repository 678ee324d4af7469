// Whole-pixel enlargement and area-averaging reduction of pictures, done once per pixel ratio.
#include "framework/Resample.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace raster {
namespace {

// How much of each source pixel along one axis falls into each destination pixel: for destination
// pixel d, the source pixels First[d] .. First[d] + Weights[d].size() - 1 with their shares, which add
// up to one.
struct TAxisWeights {
    std::vector<int> First;
    std::vector<std::vector<double>> Weights;
};

// Requires destSize above zero; ReduceByArea returns early for empty results. Reducing 3 pixels to
// 2 gives a step of 1.5: destination 0 takes source 0 wholly and half of source 1, shares 2/3 and
// 1/3, and destination 1 takes the other half of source 1 and all of source 2, shares 1/3 and 2/3.
TAxisWeights AxisWeights(int sourceSize, int destSize) {
    TAxisWeights axis;
    axis.First.resize(static_cast<std::size_t>(destSize));
    axis.Weights.resize(static_cast<std::size_t>(destSize));
    const double step = static_cast<double>(sourceSize) / destSize;  // source pixels per destination pixel
    for (int d = 0; d < destSize; ++d) {
        const double begin = d * step;
        // The last product can round to slightly more than sourceSize, so it is capped there.
        const double end = std::min(static_cast<double>(sourceSize), (d + 1) * step);
        const int first = static_cast<int>(begin);
        axis.First[static_cast<std::size_t>(d)] = first;
        auto& weights = axis.Weights[static_cast<std::size_t>(d)];
        for (int s = first; s < sourceSize && s < end; ++s) {
            const double covered = std::min<double>(s + 1, end) - std::max<double>(s, begin);
            // Dividing by the span actually covered, not by step, keeps the shares adding up to
            // one where end was capped.
            weights.push_back(covered / (end - begin));
        }
    }
    return axis;
}

}  // namespace

// Integer division picks the source pixel: with factor 2, columns 0 and 1 read source column 0,
// and 2 and 3 read column 1. An empty source gives an empty surface.
TSurface EnlargeWhole(TConstSurfaceView src, int factor) {
    if (factor < 1) throw std::invalid_argument("EnlargeWhole: the factor must be at least 1");
    TSurface out(src.Width * factor, src.Height * factor);
    for (int y = 0; y < out.Height(); ++y) {
        const TPixel* in = src.Row(y / factor);
        for (int x = 0; x < out.Width(); ++x) out.At(x, y) = in[x / factor];
    }
    return out;
}

// Works in two passes, first narrowing every source row to the new width, then blending those rows
// vertically. This gives the area average because a source pixel's share is its column share times
// its row share.
TSurface ReduceByArea(TConstSurfaceView src, int width, int height) {
    if (width > src.Width || height > src.Height || width < 0 || height < 0)
        throw std::invalid_argument("ReduceByArea: the result must be no larger than the source");
    if (width == 0 || height == 0) return TSurface(width, height);
    const TAxisWeights columns = AxisWeights(src.Width, width);
    const TAxisWeights rows = AxisWeights(src.Height, height);
    TSurface out(width, height);
    // One row of column-reduced channel sums per source row, made once and reused by every output row.
    std::vector<double> reduced(static_cast<std::size_t>(width) * 3 * src.Height);
    for (int y = 0; y < src.Height; ++y) {
        const TPixel* in = src.Row(y);
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            const auto& weights = columns.Weights[static_cast<std::size_t>(x)];
            for (std::size_t i = 0; i < weights.size(); ++i) {
                const TPixel p = in[columns.First[static_cast<std::size_t>(x)] + static_cast<int>(i)];
                r += weights[i] * ((p >> 16) & 0xFF);
                g += weights[i] * ((p >> 8) & 0xFF);
                b += weights[i] * (p & 0xFF);
            }
            // Three doubles per pixel, row by row: at width 4, column 1 of row 2 starts at (2 * 4
            // + 1) * 3 = 27. The sums stay unrounded so that rounding happens only once, at the
            // end.
            double* at = &reduced[(static_cast<std::size_t>(y) * width + x) * 3];
            at[0] = r;
            at[1] = g;
            at[2] = b;
        }
    }
    // The cast truncates, so adding 0.5 rounds to nearest: 127.5 becomes 128. Full white reaches
    // 255.5 and is clamped back to 255, so no channel spills into its neighbour.
    const auto channel = [](double v) { return static_cast<TPixel>(std::clamp(v + 0.5, 0.0, 255.0)); };
    for (int y = 0; y < height; ++y) {
        const auto& weights = rows.Weights[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            for (std::size_t i = 0; i < weights.size(); ++i) {
                const int row = rows.First[static_cast<std::size_t>(y)] + static_cast<int>(i);
                const double* at = &reduced[(static_cast<std::size_t>(row) * width + x) * 3];
                r += weights[i] * at[0];
                g += weights[i] * at[1];
                b += weights[i] * at[2];
            }
            // The top byte is set rather than averaged, which keeps the surface's rule that it is
            // 0xFF.
            out.At(x, y) = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return out;
}

}  // namespace raster
