// Pixel-by-pixel tests of the raster operations and the canvas fills on tiny surfaces, edges and clipping
// included.
#include "framework/Graphics.h"
#include "framework/Raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Art = std::vector<std::string>;

// Pictures as text: each pixel's colour is its character's code, so a failure prints as a picture.
TSurface FromArt(const Art& rows) {
    TSurface s(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.At(x, y) = PixelOf(static_cast<unsigned char>(rows[y][x]));
    return s;
}

Art ToArt(const TSurface& s) {
    Art rows(s.Height(), std::string(s.Width(), ' '));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const TColor c = ColorOf(s.At(x, y));
            rows[y][x] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
    return rows;
}

TSurface Blank(int w, int h) { return TSurface(w, h, '.'); }

constexpr TRect kAll{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// The 4 × 3 source most tests copy from.
const Art kSource = {
    "abcd",
    "efgh",
    "ijkl",
};

// ---------------------------------------------------------------------------------------------------
// BitBlt

struct TBlitCase {
    const char* Name;
    int X, Y, W, H, Sx, Sy;
    TRect Clip;
    Art Expected;
};

TEST(BitBlt, CopiesClipsAndSkipsPixelsOutsideTheSource) {
    const std::vector<TBlitCase> cases = {
        {"inside", 1, 1, 4, 3, 0, 0, kAll,
         {"........", ".abcd...", ".efgh...", ".ijkl...", "........", "........"}},
        {"part of the source", 2, 0, 2, 2, 1, 1, kAll,
         {"..fg....", "..jk....", "........", "........", "........", "........"}},
        {"over the top-left view edge", -2, -1, 4, 3, 0, 0, kAll,
         {"gh......", "kl......", "........", "........", "........", "........"}},
        {"over the bottom-right view edge", 6, 4, 4, 3, 0, 0, kAll,
         {"........", "........", "........", "........", "......ab", "......ef"}},
        {"clip rectangle", 1, 1, 4, 3, 0, 0, {2, 2, 4, 8},
         {"........", "........", "..fg....", "..jk....", "........", "........"}},
        {"clip of one pixel at the view corner", 5, 3, 4, 3, 0, 0, {7, 5, 20, 20},
         {"........", "........", "........", "........", "........", ".......k"}},
        {"source partly left of and above src", 1, 1, 4, 3, -1, -2, kAll,
         {"........", "........", "........", "..abc...", "........", "........"}},
        {"block larger than the source", 0, 0, 8, 6, 2, 1, kAll,
         {"gh......", "kl......", "........", "........", "........", "........"}},
        {"zero width", 1, 1, 0, 3, 0, 0, kAll, Art(6, "........")},
        {"negative height", 1, 1, 4, -3, 0, 0, kAll, Art(6, "........")},
        {"inverted clip", 1, 1, 4, 3, 0, 0, {5, 5, 1, 1}, Art(6, "........")},
        {"source entirely outside", 1, 1, 4, 3, 4, 0, kAll, Art(6, "........")},
    };
    const TSurface src = FromArt(kSource);
    for (const TBlitCase& c : cases) {
        TSurface dst = Blank(8, 6);
        raster::BitBlt(dst.View(), c.Clip, c.X, c.Y, c.W, c.H, src.View(), c.Sx, c.Sy);
        EXPECT_EQ(ToArt(dst), c.Expected) << c.Name;
    }
}

// Scrolling a bitmap onto itself must read every source pixel before it is overwritten.
TEST(BitBlt, OverlappingCopyWithinOneSurface) {
    const Art start = {"abcde", "fghij", "klmno", "pqrst"};
    const struct {
        int X, Y, Sx, Sy;
        Art Expected;
    } cases[] = {
        {0, 1, 0, 0, {"abcde", "abcde", "fghij", "klmno"}},  // down
        {0, 0, 0, 1, {"fghij", "klmno", "pqrst", "pqrst"}},  // up
        {1, 0, 0, 0, {"aabcd", "ffghi", "kklmn", "ppqrs"}},  // right
        {0, 0, 1, 0, {"bcdee", "ghijj", "lmnoo", "qrstt"}},  // left
        {1, 1, 0, 0, {"abcde", "fabcd", "kfghi", "pklmn"}},  // down and right
    };
    for (const auto& c : cases) {
        TSurface s = FromArt(start);
        raster::BitBlt(s.View(), kAll, c.X, c.Y, 5, 4, s.View(), c.Sx, c.Sy);
        EXPECT_EQ(ToArt(s), c.Expected) << c.X << "," << c.Y << " from " << c.Sx << "," << c.Sy;
    }
}

// The copy reports the smallest rectangle around the pixels it changed, on rows wide enough to be
// compared a block at a time, and leaves the target equal to the source whatever it reports.
TEST(BitBlt, ReportsTheRectangleThatChanged) {
    const struct {
        const char* Name;
        std::vector<TPoint> Differences;  // target pixels that differ from the source before the copy
        TRect Expected;
    } cases[] = {
        {"nothing differs", {}, {}},
        {"one pixel mid-row", {{20, 3}}, {20, 3, 21, 4}},
        {"first and last pixel of a row", {{0, 2}, {39, 2}}, {0, 2, 40, 3}},
        {"two corners of a block", {{9, 1}, {30, 4}}, {9, 1, 31, 5}},
        {"a pixel beside a block edge", {{7, 0}, {8, 0}}, {7, 0, 9, 1}},
    };
    TSurface src(40, 6, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 40; ++x) src.At(x, y) = PixelOf(RGB(x, y, 7));
    for (const auto& c : cases) {
        TSurface dst(40, 6, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 40; ++x) dst.At(x, y) = src.At(x, y);
        for (TPoint p : c.Differences) dst.At(p.X, p.Y) = PixelOf(clWhite);
        EXPECT_EQ(raster::BitBlt(dst.View(), kAll, 0, 0, 40, 6, src.View(), 0, 0), c.Expected) << c.Name;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(dst.At(x, y), src.At(x, y)) << c.Name << " at " << x << "," << y;
    }
    // Placed and clipped, the rectangle is in target coordinates and inside the clip.
    TSurface dst(60, 10, clWhite);
    EXPECT_EQ(raster::BitBlt(dst.View(), {15, 0, 60, 10}, 10, 2, 40, 6, src.View(), 0, 0), (TRect{15, 2, 50, 8}));
}

// A view into the middle of a larger bitmap: nothing outside the view may change, however wild the
// arguments; inside, every pixel follows the definition of the operation.
struct TFramedView {
    static constexpr int Margin = 2;
    TSurface Whole;
    TSurfaceView View;

    TFramedView(int w, int h) : Whole(w + 2 * Margin, h + 2 * Margin, '#') {
        const TSurfaceView all = Whole.View();
        View = {all.Pixels + Margin * all.Stride + Margin, w, h, all.Stride};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) View.At(x, y) = PixelOf('.');
    }
    bool FrameIntact() const {
        for (int y = 0; y < Whole.Height(); ++y)
            for (int x = 0; x < Whole.Width(); ++x) {
                const bool inside = x >= Margin && x < Margin + View.Width && y >= Margin && y < Margin + View.Height;
                if (!inside && Whole.At(x, y) != PixelOf('#')) return false;
            }
        return true;
    }
};

// Picks coordinates mostly near the surfaces, now and then at the ends of the int range.
class TArgs {
public:
    explicit TArgs(unsigned seed) : FRandom(seed) {}
    int Coord(int low, int high) {
        if (Pick(16) == 0) {
            const int extremes[] = {INT_MIN, INT_MIN + 1, -1000000000, 1000000000, INT_MAX - 1, INT_MAX};
            return extremes[Pick(6)];
        }
        return low + static_cast<int>(Pick(static_cast<unsigned>(high - low + 1)));
    }
    // Mostly well-formed; now and then inverted or empty.
    TRect Rect(int low, int high) {
        TRect r{Coord(low, high), Coord(low, high), Coord(low, high), Coord(low, high)};
        if (Pick(5) != 0) {
            if (r.Left > r.Right) std::swap(r.Left, r.Right);
            if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
        }
        return r;
    }
    TRect Clip() { return Pick(2) == 0 ? kAll : Rect(-2, 8); }
    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(FRandom); }

private:
    std::mt19937 FRandom;
};

TEST(BitBlt, MatchesItsDefinitionForRandomArguments) {
    const TSurface src = FromArt({"abcde", "fghij", "klmno", "pqrst", "uvwxy"});
    TArgs args(12345);
    int roundsThatCopied = 0;  // guards against arguments that never reach the view
    for (int round = 0; round < 20000; ++round) {
        TFramedView dst(7, 6);
        const TRect clip = args.Clip();
        const int x = args.Coord(-4, 6), y = args.Coord(-4, 5), w = args.Coord(-1, 8), h = args.Coord(-1, 8);
        const int sx = args.Coord(-2, 4), sy = args.Coord(-2, 4);
        raster::BitBlt(dst.View, clip, x, y, w, h, src.View(), sx, sy);
        ASSERT_TRUE(dst.FrameIntact()) << "round " << round;
        bool anyCopied = false;
        for (int py = 0; py < 6; ++py)
            for (int px = 0; px < 7; ++px) {
                const std::int64_t srcX = std::int64_t{sx} + px - x, srcY = std::int64_t{sy} + py - y;
                const bool copied = clip.Contains(px, py) && px >= x && std::int64_t{px} < std::int64_t{x} + w &&
                                    py >= y && std::int64_t{py} < std::int64_t{y} + h && srcX >= 0 && srcX < 5 &&
                                    srcY >= 0 && srcY < 5;
                const TPixel expected = copied ? src.At(static_cast<int>(srcX), static_cast<int>(srcY)) : PixelOf('.');
                ASSERT_EQ(dst.View.At(px, py), expected) << "round " << round << " pixel " << px << "," << py;
                anyCopied = anyCopied || copied;
            }
        roundsThatCopied += anyCopied ? 1 : 0;
    }
    EXPECT_GT(roundsThatCopied, 1000);
}

// ---------------------------------------------------------------------------------------------------
// StretchBlt

struct TStretchCase {
    const char* Name;
    TRect Dst;
    TRect Src;
    TRect Clip;
    Art Expected;
};

TEST(StretchBlt, RepeatsAndDropsWholeRowsAndColumns) {
    const TSurface src = FromArt({"abcde", "fghij", "klmno", "pqrst", "uvwxy"});
    const std::vector<TStretchCase> cases = {
        // 2 → 5 columns: x · 2 / 5 = 0 0 0 1 1; 2 → 3 rows: y · 2 / 3 = 0 0 1.
        {"up", {1, 1, 6, 4}, {0, 0, 2, 2}, kAll,
         {"........", ".aaabb..", ".aaabb..", ".fffgg..", "........", "........"}},
        // 5 → 2: x · 5 / 2 = 0 2; 5 → 3 rows: 0 1 3.
        {"down", {0, 0, 2, 3}, {0, 0, 5, 5}, kAll,
         {"ac......", "fh......", "pr......", "........", "........", "........"}},
        // 5 → 3 columns: 0 1 3; 1 → 2 rows.
        {"down across, up along", {2, 2, 5, 4}, {0, 2, 5, 3}, kAll,
         {"........", "........", "..kln...", "..kln...", "........", "........"}},
        {"same size is a copy", {3, 1, 6, 3}, {1, 1, 4, 3}, kAll,
         {"........", "...ghi..", "...lmn..", "........", "........", "........"}},
        {"one pixel from a whole picture", {4, 4, 5, 5}, {0, 0, 5, 5}, kAll,
         {"........", "........", "........", "........", "....a...", "........"}},
        // The clip does not move the mapping: column 3 of the destination still shows source column 1.
        {"clipped", {0, 0, 8, 6}, {0, 0, 4, 3}, {3, 2, 5, 4},
         {"........", "........", "...gh...", "...gh...", "........", "........"}},
        // 4 → 8 columns starting 3 left of the view: (x + 3) / 2 = 1 2 2 3 3; rows start 2 above it.
        {"over the view edges", {-3, -2, 5, 3}, {0, 0, 4, 5}, kAll,
         {"lmmnn...", "qrrss...", "vwwxx...", "........", "........", "........"}},
        // Source columns -1 and 5 are outside src: their destination columns keep their pixels.
        {"source partly outside", {0, 0, 7, 1}, {-1, 0, 6, 1}, kAll,
         {".abcde..", "........", "........", "........", "........", "........"}},
        {"mirrored destination draws nothing", {5, 0, 0, 3}, {0, 0, 5, 3}, kAll, Art(6, "........")},
        {"mirrored source draws nothing", {0, 0, 5, 3}, {0, 3, 5, 0}, kAll, Art(6, "........")},
        {"empty source draws nothing", {0, 0, 5, 3}, {2, 2, 2, 4}, kAll, Art(6, "........")},
    };
    for (const TStretchCase& c : cases) {
        TSurface dst = Blank(8, 6);
        raster::StretchBlt(dst.View(), c.Clip, c.Dst, src.View(), c.Src);
        EXPECT_EQ(ToArt(dst), c.Expected) << c.Name;
    }
}

// Every destination pixel takes source (sx + (x - dx)·sw/dw, sy + (y - dy)·sh/dh), worked out here in
// 128 bits so that the reference cannot overflow where the code under test might.
TEST(StretchBlt, MatchesItsDefinitionForRandomArguments) {
    __extension__ using Int128 = __int128;
    const TSurface src = FromArt({"abcde", "fghij", "klmno", "pqrst", "uvwxy"});
    TArgs args(777);
    int roundsThatDrew = 0;  // guards against arguments that never reach the view
    for (int round = 0; round < 20000; ++round) {
        TFramedView dst(7, 6);
        const TRect clip = args.Clip();
        const TRect d = args.Rect(-3, 9), s = args.Rect(-1, 6);
        raster::StretchBlt(dst.View, clip, d, src.View(), s);
        ASSERT_TRUE(dst.FrameIntact()) << "round " << round;
        const Int128 dw = Int128{d.Right} - d.Left, dh = Int128{d.Bottom} - d.Top;
        const Int128 sw = Int128{s.Right} - s.Left, sh = Int128{s.Bottom} - s.Top;
        const bool draws = dw > 0 && dh > 0 && sw > 0 && sh > 0;
        bool anyDrawn = false;
        for (int py = 0; py < 6; ++py)
            for (int px = 0; px < 7; ++px) {
                TPixel expected = PixelOf('.');
                if (draws && clip.Contains(px, py) && d.Contains(px, py)) {
                    const Int128 srcX = s.Left + (px - Int128{d.Left}) * sw / dw;
                    const Int128 srcY = s.Top + (py - Int128{d.Top}) * sh / dh;
                    if (srcX >= 0 && srcX < 5 && srcY >= 0 && srcY < 5) {
                        expected = src.At(static_cast<int>(srcX), static_cast<int>(srcY));
                        anyDrawn = true;
                    }
                }
                ASSERT_EQ(dst.View.At(px, py), expected) << "round " << round << " pixel " << px << "," << py;
            }
        roundsThatDrew += anyDrawn ? 1 : 0;
    }
    EXPECT_GT(roundsThatDrew, 1000);
}

TEST(StretchBlt, StretchingASurfaceOntoItselfReadsTheOriginal) {
    TSurface s = FromArt({"abcd", "efgh", "ijkl", "mnop"});
    raster::StretchBlt(s.View(), kAll, {0, 0, 4, 4}, s.View(), {1, 1, 3, 3});
    EXPECT_EQ(ToArt(s), (Art{"ffgg", "ffgg", "jjkk", "jjkk"}));
}

// ---------------------------------------------------------------------------------------------------
// FillRect and SetPixel

TEST(FillRect, ExcludesRightAndBottomAndClips) {
    const struct {
        const char* Name;
        TRect R;
        TRect Clip;
        Art Expected;
    } cases[] = {
        {"plain", {1, 1, 4, 3}, kAll, {"........", ".###....", ".###....", "........", "........", "........"}},
        {"one pixel", {7, 5, 8, 6}, kAll, {"........", "........", "........", "........", "........", ".......#"}},
        {"over every view edge", {-5, -5, 100, 100}, {INT_MIN, 4, INT_MAX, INT_MAX},
         {"........", "........", "........", "........", "########", "########"}},
        {"whole int range", kAll, {6, 0, 7, 2}, {"......#.", "......#.", "........", "........", "........", "........"}},
        {"clipped", {0, 0, 8, 6}, {2, 1, 3, 4}, {"........", "..#.....", "..#.....", "..#.....", "........", "........"}},
        {"zero width", {3, 1, 3, 5}, kAll, Art(6, "........")},
        {"inverted", {4, 4, 1, 1}, kAll, Art(6, "........")},
        {"outside the view", {8, 0, 12, 6}, kAll, Art(6, "........")},
    };
    for (const auto& c : cases) {
        TSurface dst = Blank(8, 6);
        raster::FillRect(dst.View(), c.Clip, c.R, '#');
        EXPECT_EQ(ToArt(dst), c.Expected) << c.Name;
    }
}

TEST(SetPixel, WritesOnlyInsideClipAndView) {
    TSurface dst = Blank(4, 3);
    const TRect clip{1, 0, 10, 10};
    for (TPoint p : {TPoint{0, 0}, TPoint{1, 0}, TPoint{3, 2}, TPoint{4, 2}, TPoint{2, 3}, TPoint{-1, -1},
                     TPoint{INT_MIN, INT_MAX}})
        raster::SetPixel(dst.View(), clip, p.X, p.Y, '#');
    EXPECT_EQ(ToArt(dst), (Art{".#..", "....", "...#"}));
}

// ---------------------------------------------------------------------------------------------------
// Line

TEST(Line, DrawsEveryPixelButTheEndPoint) {
    const struct {
        const char* Name;
        int X0, Y0, X1, Y1;
        Art Expected;
    } cases[] = {
        {"right", 1, 1, 5, 1, {"........", ".####...", "........", "........"}},
        {"left", 5, 1, 1, 1, {"........", "..####..", "........", "........"}},
        {"down", 2, 0, 2, 3, {"..#.....", "..#.....", "..#.....", "........"}},
        {"up", 2, 3, 2, 0, {"........", "..#.....", "..#.....", "..#....."}},
        {"diagonal", 0, 0, 3, 3, {"#.......", ".#......", "..#.....", "........"}},
        {"anti-diagonal up", 0, 3, 3, 0, {"........", "..#.....", ".#......", "#......."}},
        // Exact y at x = 0..4 is 0, 0.4, 0.8, 1.2, 1.6: rounded 0 0 1 1 2.
        {"shallow", 0, 0, 5, 2, {"##......", "..##....", "....#...", "........"}},
        // Exact y is 0, 0.5, 1, 1.5: halves go to the smaller y.
        {"shallow with halves", 0, 0, 4, 2, {"##......", "..##....", "........", "........"}},
        {"same line drawn backwards", 4, 2, 0, 0, {".#......", "..##....", "....#...", "........"}},
        {"steep", 1, 0, 3, 4, {".#......", ".#......", "..#.....", "..#....."}},
        {"one pixel long", 6, 2, 7, 3, {"........", "........", "......#.", "........"}},
        {"zero length", 3, 3, 3, 3, Art(4, "........")},
    };
    for (const auto& c : cases) {
        TSurface dst = Blank(8, 4);
        raster::Line(dst.View(), kAll, c.X0, c.Y0, c.X1, c.Y1, '#');
        EXPECT_EQ(ToArt(dst), c.Expected) << c.Name;
    }
}

std::set<std::pair<int, int>> Lit(const TSurface& s) {
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) == PixelOf('#')) points.insert({x, y});
    return points;
}

// Lines from the centre to every point of several squares around it cover all octants and the axes.
TEST(Line, EveryOctantStepsOnePixelAlongTheLongerAxisAndStaysNearestTheTrueLine) {
    const int c = 10;
    for (int radius : {1, 3, 7, 10}) {
        for (int i = -radius; i <= radius; ++i) {
            for (TPoint end : {TPoint{c + i, c - radius}, TPoint{c + i, c + radius}, TPoint{c - radius, c + i},
                               TPoint{c + radius, c + i}}) {
                SCOPED_TRACE(testing::Message() << "to " << end.X << "," << end.Y);
                TSurface forward = Blank(21, 21), backward = Blank(21, 21);
                raster::Line(forward.View(), kAll, c, c, end.X, end.Y, '#');
                raster::Line(backward.View(), kAll, end.X, end.Y, c, c, '#');
                auto pixels = Lit(forward);
                const int dx = end.X - c, dy = end.Y - c;
                const int steps = std::max(std::abs(dx), std::abs(dy));
                ASSERT_EQ(static_cast<int>(pixels.size()), steps);
                EXPECT_TRUE(pixels.count({c, c}));
                EXPECT_FALSE(pixels.count({end.X, end.Y}));
                // One pixel per step along the longer axis, each within half a pixel of the exact line:
                // |minor · steps − major · minorDelta| ≤ steps / 2, in integers.
                const bool xMajor = std::abs(dx) >= std::abs(dy);
                for (auto [x, y] : pixels) {
                    const int major = xMajor ? x - c : y - c, minor = xMajor ? y - c : x - c;
                    const int majorDelta = xMajor ? dx : dy, minorDelta = xMajor ? dy : dx;
                    const int along = major * (majorDelta < 0 ? -1 : 1);  // step number
                    EXPECT_TRUE(along >= 0 && along < steps);
                    EXPECT_LE(2 * std::abs(minor * steps - along * minorDelta), steps) << x << "," << y;
                }
                // Drawn the other way round, the line covers the same pixels bar its two ends.
                pixels.erase({c, c});
                pixels.insert({end.X, end.Y});
                EXPECT_EQ(pixels, Lit(backward));
            }
        }
    }
}

// Clipping only hides pixels: it never moves the ones that remain. The reference is the same line drawn
// unclipped on a surface large enough to hold all of it.
TEST(Line, ClippedLineIsTheUnclippedLineCutOut) {
    const int offset = 300;  // the big surface's origin lies at (-offset, -offset) in line coordinates
    TArgs args(4242);
    for (int round = 0; round < 400; ++round) {
        const auto coord = [&] { return static_cast<int>(args.Pick(601)) - offset; };
        const int x0 = coord(), y0 = coord(), x1 = coord(), y1 = coord();
        TSurface whole = Blank(2 * offset + 1, 2 * offset + 1);
        raster::Line(whole.View(), kAll, x0 + offset, y0 + offset, x1 + offset, y1 + offset, '#');
        TFramedView small(9, 7);
        const TRect clip{static_cast<int>(args.Pick(6)) - 1, static_cast<int>(args.Pick(5)) - 1,
                         static_cast<int>(args.Pick(6)) + 4, static_cast<int>(args.Pick(5)) + 3};
        raster::Line(small.View, clip, x0, y0, x1, y1, '#');
        ASSERT_TRUE(small.FrameIntact());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                const TPixel expected = clip.Contains(x, y) ? whole.At(x + offset, y + offset) : PixelOf('.');
                ASSERT_EQ(small.View.At(x, y), expected)
                    << "line " << x0 << "," << y0 << " → " << x1 << "," << y1 << " at " << x << "," << y;
            }
    }
}

// Ends at the far corners of the int range: the arithmetic must not overflow, and only the visible
// part is walked.
TEST(Line, EndsAtTheLimitsOfTheIntRange) {
    const struct {
        const char* Name;
        int X0, Y0, X1, Y1;
        Art Expected;
    } cases[] = {
        {"horizontal", INT_MIN, 2, INT_MAX, 2, {"......", "......", "######", "......"}},
        {"vertical backwards", 4, INT_MAX, 4, INT_MIN, {"....#.", "....#.", "....#.", "....#."}},
        {"diagonal", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"#.....", ".#....", "..#...", "...#.."}},
        {"diagonal backwards", INT_MAX, INT_MAX, INT_MIN, INT_MIN, {"#.....", ".#....", "..#...", "...#.."}},
        // The line rises one pixel over 2^32 − 1 columns; x = 0 is just past its halfway point, so y = 1.
        {"one pixel of slope", INT_MIN, 0, INT_MAX, 1, {"......", "######", "......", "......"}},
    };
    for (const auto& c : cases) {
        TSurface dst = Blank(6, 4);
        raster::Line(dst.View(), kAll, c.X0, c.Y0, c.X1, c.Y1, '#');
        EXPECT_EQ(ToArt(dst), c.Expected) << c.Name;
    }
}

TEST(RasterOps, DrawNothingOnAnEmptyView) {
    const TSurface src = FromArt(kSource);
    const TSurfaceView empty{};
    raster::BitBlt(empty, kAll, 0, 0, 4, 3, src.View(), 0, 0);
    raster::StretchBlt(empty, kAll, {0, 0, 8, 6}, src.View(), {0, 0, 4, 3});
    raster::FillRect(empty, kAll, {0, 0, 8, 6}, '#');
    raster::Line(empty, kAll, 0, 0, 8, 6, '#');
    raster::SetPixel(empty, kAll, 0, 0, '#');
    TSurface dst = Blank(8, 6);
    raster::BitBlt(dst.View(), kAll, 0, 0, 4, 3, TConstSurfaceView{}, 0, 0);
    raster::StretchBlt(dst.View(), kAll, {0, 0, 8, 6}, TConstSurfaceView{}, {0, 0, 4, 3});
    EXPECT_EQ(ToArt(dst), Art(6, "........"));
}

// ---------------------------------------------------------------------------------------------------
// Canvas fills: the brush and pen styles decide which pixels a rectangle takes

TEST(Canvas, RectangleAndFillRectFollowThePenAndBrushStyles) {
    const struct {
        const char* Name;
        TPenStyle Pen;
        TBrushStyle Brush;
        bool Fill;  // FillRect instead of Rectangle
        TRect R;
        Art Expected;
    } cases[] = {
        {"outline and interior", psSolid, bsSolid, false, {1, 1, 6, 5},
         {"........", ".ooooo..", ".o###o..", ".o###o..", ".ooooo..", "........"}},
        {"outline only", psSolid, bsClear, false, {1, 1, 6, 5},
         {"........", ".ooooo..", ".o...o..", ".o...o..", ".ooooo..", "........"}},
        // Without an outline the fill stops one pixel short of the right and bottom edges: a rectangle
        // one pixel inside the bitmap's size leaves its last two columns and rows alone.
        {"clear pen", psClear, bsSolid, false, {0, 0, 7, 5},
         {"######..", "######..", "######..", "######..", "........", "........"}},
        {"clear pen, one pixel", psClear, bsSolid, false, {3, 2, 5, 4},
         {"........", "........", "...#....", "........", "........", "........"}},
        {"clear pen, too small to fill", psClear, bsSolid, false, {3, 2, 4, 3}, Art(6, "........")},
        {"clear pen and brush", psClear, bsClear, false, {0, 0, 8, 6}, Art(6, "........")},
        {"fill", psSolid, bsSolid, true, {1, 1, 4, 3},
         {"........", ".###....", ".###....", "........", "........", "........"}},
        {"fill with a clear brush", psSolid, bsClear, true, {0, 0, 8, 6}, Art(6, "........")},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        TCanvas& canvas = bitmap.Canvas();
        canvas.Brush().Color = '.';
        bitmap.SetSize(8, 6);
        canvas.Brush().Color = '#';
        canvas.Brush().Style = c.Brush;
        canvas.Pen().Color = 'o';
        canvas.Pen().Style = c.Pen;
        canvas.MoveTo(7, 5);
        if (c.Fill)
            canvas.FillRect(c.R);
        else
            canvas.Rectangle(c.R.Left, c.R.Top, c.R.Right, c.R.Bottom);
        EXPECT_EQ(ToArt(*bitmap.Surface()), c.Expected) << c.Name;
        EXPECT_EQ(canvas.PenPos(), (TPoint{7, 5})) << c.Name << ": a rectangle leaves the pen where it was";
    }
}

}  // namespace
