// Median cut refined by k-means over the distinct colours, weighted by how often each occurs.
#include "tools/art/Quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace art {

namespace {

// One distinct colour with its pixel count. Working on these rather than on pixels keeps the cost
// tied to the number of different colours, while the counts still give common ones their full pull
// on the averages.
struct TEntry {
    std::array<int, 3> C;   // r, g, b
    std::uint32_t Count;    // pixels of that colour
};

// Green differences show most and blue least, as the eye sees them.
constexpr int kWeight[3] = {3, 4, 2};

// Squared distance, which ranks candidates as well as the true one would without a root. Dropping
// the fraction makes centres less than one unit apart able to tie, and the callers then keep the
// earlier one.
int Distance(const std::array<int, 3>& a, const std::array<double, 3>& b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += kWeight[k] * (a[k] - b[k]) * (a[k] - b[k]);
    return static_cast<int>(std::min(d, 2e9));
}

// Exact in integers: the largest value, black against white, is 9 * 255 * 255 = 585225, well
// inside an int.
int Distance(const std::array<int, 3>& a, TColor c) {
    const int b[3] = {static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)), static_cast<int>(GetBValue(c))};
    int d = 0;
    for (int k = 0; k < 3; ++k) d += kWeight[k] * (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// Half-open range. The boxes together cover the whole entry list without overlap, and none is
// empty, since a split leaves at least one entry on each side.
struct TBox {
    std::size_t Begin, End;  // range in the entry list
};

// The channel a box spreads over most (weighted), and how much.
std::pair<int, long long> Spread(const std::vector<TEntry>& e, const TBox& box) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    long long pixels = 0;
    for (std::size_t i = box.Begin; i < box.End; ++i) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], e[i].C[k]);
            hi[k] = std::max(hi[k], e[i].C[k]);
        }
        pixels += e[i].Count;
    }
    // Ranges are compared after weighting: spreads of 40 red, 35 green and 60 blue become 120, 140
    // and 120, so green wins. With 10000 pixels that box scores 140 * 100 = 14000, with 100 pixels
    // only 1400. A box of a single colour scores -1, as it can't be divided.
    int best = 0;
    long long bestRange = -1;
    for (int k = 0; k < 3; ++k) {
        const long long r = static_cast<long long>(hi[k] - lo[k]) * kWeight[k];
        if (r > bestRange) {
            bestRange = r;
            best = k;
        }
    }
    // Boxes holding many pixels are split first so busy areas (skin, the dark ground) get more colours.
    return {best, box.End - box.Begin < 2 ? -1 : bestRange * static_cast<long long>(std::sqrt(static_cast<double>(pixels)))};
}

}  // namespace

// Row by row from the top, so pixel (x, y) lands at y * width + x, the layout DitherTo884 relies
// on to recover positions.
std::vector<TRgb8> Pixels8(const TCanvas& canvas) {
    std::vector<TRgb8> out;
    out.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) out.push_back(To8(canvas.At(x, y)));
    return out;
}

std::vector<TColor> BuildPalette(const std::vector<TRgb8>& pixels, int count) {
    // Without pixels the first box would be empty and its mean a division by zero.
    if (count <= 0 || pixels.empty()) throw std::invalid_argument("BuildPalette needs pixels and a positive count");
    std::map<std::uint32_t, std::uint32_t> histogram;
    for (const TRgb8& p : pixels) ++histogram[RGB(p.R, p.G, p.B)];
    std::vector<TEntry> entries;
    entries.reserve(histogram.size());
    for (const auto& [c, n] : histogram)
        entries.push_back({{static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)), static_cast<int>(GetBValue(c))}, n});

    // Median cut.
    std::vector<TBox> boxes{{0, entries.size()}};
    // Each pass replaces one box by two, so the count grows by exactly one until it reaches the
    // target.
    while (static_cast<int>(boxes.size()) < count) {
        int pick = -1, axis = 0;
        long long best = -1;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const auto [k, score] = Spread(entries, boxes[b]);
            if (score > best) {
                best = score;
                pick = static_cast<int>(b);
                axis = k;
            }
        }
        if (pick < 0 || best < 0) break;  // fewer distinct colours than asked for
        // A copy, because the slot in the list is overwritten below while the old end is still
        // needed.
        TBox box = boxes[pick];
        // Sorting only inside this box leaves the ranges of the others valid. Ties on the axis
        // fall back to the whole colour, so the order, and with it the palette, is the same on
        // every run.
        std::sort(entries.begin() + box.Begin, entries.begin() + box.End,
                  [axis](const TEntry& a, const TEntry& b) { return a.C[axis] != b.C[axis] ? a.C[axis] < b.C[axis] : a.C < b.C; });
        long long total = 0, half = 0;
        for (std::size_t i = box.Begin; i < box.End; ++i) total += entries[i].Count;
        // Cuts at the weighted median: counts 5, 1, 1, 1 split after the first entry, since 5 * 2
        // >= 8. Stopping short of the last entry keeps the right half filled even when that entry
        // holds most pixels, as with 1, 1, 6.
        std::size_t split = box.Begin + 1;
        for (std::size_t i = box.Begin; i < box.End - 1; ++i) {
            half += entries[i].Count;
            split = i + 1;
            if (half * 2 >= total) break;
        }
        boxes[pick] = {box.Begin, split};
        boxes.push_back({split, box.End});
    }
    std::vector<std::array<double, 3>> centres;
    for (const TBox& b : boxes) {
        std::array<double, 3> sum{0, 0, 0};
        double n = 0;
        for (std::size_t i = b.Begin; i < b.End; ++i) {
            for (int k = 0; k < 3; ++k) sum[k] += static_cast<double>(entries[i].C[k]) * entries[i].Count;
            n += entries[i].Count;
        }
        centres.push_back({sum[0] / n, sum[1] / n, sum[2] / n});
    }

    // K-means over the distinct colours.
    std::vector<int> owner(entries.size(), 0);
    // A fixed number of rounds bounds the time; there is no test for having settled.
    for (int round = 0; round < 10; ++round) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            int best = 0, bestD = Distance(entries[i].C, centres[0]);
            for (std::size_t c = 1; c < centres.size(); ++c) {
                const int d = Distance(entries[i].C, centres[c]);
                if (d < bestD) {
                    bestD = d;
                    best = static_cast<int>(c);
                }
            }
            owner[i] = best;
        }
        // Three weighted channel sums, then the pixel count. A centre that won no entries has a
        // count of 0 and stays where it was, which avoids dividing by zero.
        std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto& s = sums[owner[i]];
            for (int k = 0; k < 3; ++k) s[k] += static_cast<double>(entries[i].C[k]) * entries[i].Count;
            s[3] += entries[i].Count;
        }
        for (std::size_t c = 0; c < centres.size(); ++c)
            if (sums[c][3] > 0) centres[c] = {sums[c][0] / sums[c][3], sums[c][1] / sums[c][3], sums[c][2] / sums[c][3]};
    }

    std::vector<TColor> palette;
    for (const auto& c : centres)
        palette.push_back(RGB(static_cast<unsigned>(std::lround(c[0])), static_cast<unsigned>(std::lround(c[1])),
                              static_cast<unsigned>(std::lround(c[2]))));
    // Too few distinct colours: repeat the last so the table still has the size asked for.
    while (static_cast<int>(palette.size()) < count) palette.push_back(palette.back());
    // Dark to light by a rough 3:6:1 brightness, with the packed value settling ties. Indices
    // refer to this final order, so mapping must come after it.
    std::sort(palette.begin(), palette.end(), [](TColor a, TColor b) {
        const unsigned la = 3 * GetRValue(a) + 6 * GetGValue(a) + GetBValue(a);
        const unsigned lb = 3 * GetRValue(b) + 6 * GetGValue(b) + GetBValue(b);
        return la != lb ? la < lb : a < b;
    });
    return palette;
}

std::vector<std::uint8_t> MapToPalette(const std::vector<TRgb8>& pixels, const std::vector<TColor>& palette) {
    // The indices are stored in single bytes, hence the upper limit.
    if (palette.empty() || palette.size() > 256) throw std::invalid_argument("a palette holds 1 to 256 colours");
    // Each distinct colour is searched for once and then looked up. Equal distances go to the
    // lowest index, so repeated padding colours after the first are not used.
    std::map<std::uint32_t, std::uint8_t> memo;
    std::vector<std::uint8_t> out;
    out.reserve(pixels.size());
    for (const TRgb8& p : pixels) {
        const std::uint32_t key = RGB(p.R, p.G, p.B);
        auto it = memo.find(key);
        if (it == memo.end()) {
            const std::array<int, 3> c{p.R, p.G, p.B};
            int best = 0, bestD = Distance(c, palette[0]);
            for (std::size_t i = 1; i < palette.size(); ++i) {
                const int d = Distance(c, palette[i]);
                if (d < bestD) {
                    bestD = d;
                    best = static_cast<int>(i);
                }
            }
            it = memo.emplace(key, static_cast<std::uint8_t>(best)).first;
        }
        out.push_back(it->second);
    }
    return out;
}

// The nesting order fixes the index as r * 32 + g * 4 + b, matching the bits DitherTo884 packs: r
// 7, g 0, b 3 is entry 227.
std::vector<TColor> Palette884() {
    std::vector<TColor> palette;
    for (unsigned r = 0; r < 8; ++r)
        for (unsigned g = 0; g < 8; ++g)
            for (unsigned b = 0; b < 4; ++b) palette.push_back(RGB(r * 255 / 7, g * 255 / 7, b * 255 / 3));
    return palette;
}

// Expects row-by-row pixels and a width above zero, as it divides by it.
std::vector<std::uint8_t> DitherTo884(const std::vector<TRgb8>& pixels, int width) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<std::uint8_t> out;
    out.reserve(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        const double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0;  // threshold in (0, 1)
        auto level = [t](int v, int levels) {
            // For v = 100 and 8 levels, scaled is about 2.75: 12 of the 16 thresholds lie below
            // the fraction and give 3, the other four give 2, so the tile averages 2.75. The
            // values 0 and 255 hit a level exactly and show no pattern.
            const double scaled = v * (levels - 1) / 255.0;
            const int base = static_cast<int>(scaled);
            return std::min(levels - 1, base + (scaled - base > t ? 1 : 0));
        };
        const int r = level(pixels[i].R, 8), g = level(pixels[i].G, 8), b = level(pixels[i].B, 4);
        out.push_back(static_cast<std::uint8_t>(r << 5 | g << 2 | b));
    }
    return out;
}

}  // namespace art
