// Block copy, nearest-neighbour stretch, rectangle fill, lines and single pixels on our own surfaces.
//
// All coordinate sums are done in 64 bits: callers may pass rectangles near the ends of the int range
// (a window scrolled far away, an unclipped "everything" clip), and x + w must not wrap around.
#include "framework/Raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace raster {
namespace {

using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

// A rectangle that cannot overflow while we work on it; same edge rule as TRect.
struct TArea {
    Int64 Left = 0;
    Int64 Top = 0;
    Int64 Right = 0;
    Int64 Bottom = 0;

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    TArea Intersect(const TArea& o) const {
        return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
    }
};

TArea Widen(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// Where an operation may write: inside both the clip and the view.
TArea Writable(const TSurfaceView& dst, const TRect& clip) {
    if (dst.IsEmpty()) return {};
    return Widen(clip).Intersect({0, 0, dst.Width, dst.Height});
}

// True when the pixel memory of the two views overlaps (the same bitmap used as source and target).
bool SharesPixels(const TSurfaceView& dst, const TConstSurfaceView& src) {
    const std::less<const TPixel*> before;
    const TPixel* dstBegin = dst.Pixels;
    const TPixel* dstEnd = dst.Row(dst.Height - 1) + dst.Width;
    const TPixel* srcBegin = src.Pixels;
    const TPixel* srcEnd = src.Row(src.Height - 1) + src.Width;
    return before(dstBegin, srcEnd) && before(srcBegin, dstEnd);
}

// Rows are compared and filled a block of pixels at a time: the loop over one block has a fixed length,
// which compilers turn into a few vector operations even where they vectorise nothing else (-O2). At a
// device scale of 2 the quote panel alone is a hundred thousand pixels, compared and filled at every step
// of its growth.
constexpr Int64 kBlock = 16;

bool SameBlock(const TPixel* a, const TPixel* b) {
    TPixel differing = 0;
    for (Int64 k = 0; k < kBlock; ++k) differing |= a[k] ^ b[k];
    return differing == 0;
}

// The first index at which the two rows of n pixels differ, or n when they are equal.
Int64 FirstDifference(const TPixel* a, const TPixel* b, Int64 n) {
    Int64 i = 0;
    while (i + kBlock <= n && SameBlock(a + i, b + i)) i += kBlock;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// One past the last index at which the rows differ, given that they differ at first.
Int64 EndOfDifference(const TPixel* a, const TPixel* b, Int64 first, Int64 n) {
    Int64 end = n;
    while (end - kBlock > first && SameBlock(a + end - kBlock, b + end - kBlock)) end -= kBlock;
    while (a[end - 1] == b[end - 1]) --end;
    return end;
}

void FillRow(TPixel* row, Int64 n, TPixel pixel) {
    Int64 i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (Int64 k = 0; k < kBlock; ++k) row[i + k] = pixel;
    for (; i < n; ++i) row[i] = pixel;
}

}  // namespace

TRect BitBlt(TSurfaceView dst, const TRect& clip, int x, int y, int w, int h, TConstSurfaceView src, int sx, int sy) {
    if (w <= 0 || h <= 0 || src.IsEmpty()) return {};
    // Offset that takes a source position to its destination position.
    const Int64 dx = Int64{x} - sx;
    const Int64 dy = Int64{y} - sy;
    const TArea area = Writable(dst, clip)
                           .Intersect({x, y, Int64{x} + w, Int64{y} + h})
                           .Intersect({dx, dy, src.Width + dx, src.Height + dy});
    if (area.IsEmpty()) return {};

    // Each row is compared before it is written, so only pixels that differ are copied and the changed
    // part is known. Pixels left alone already equal their source, even when a bitmap is copied onto
    // itself: the row was compared before any of it was overwritten.
    TArea changed{area.Right, area.Bottom, area.Left, area.Top};
    const Int64 width = area.Right - area.Left;
    const auto copyRow = [&](Int64 row) {
        TPixel* to = dst.Row(static_cast<int>(row)) + area.Left;
        const TPixel* from = src.Row(static_cast<int>(row - dy)) + (area.Left - dx);
        const Int64 first = FirstDifference(to, from, width);
        if (first == width) return;
        const Int64 end = EndOfDifference(to, from, first, width);
        std::memmove(to + first, from + first, static_cast<std::size_t>(end - first) * sizeof(TPixel));
        changed = {std::min(changed.Left, area.Left + first), std::min(changed.Top, row),
                   std::max(changed.Right, area.Left + end), std::max(changed.Bottom, row + 1)};
    };
    // Scrolling a bitmap onto itself: when the target lies after the source in memory, go bottom-up so
    // no source row is overwritten before it is read (memmove already takes care of one row).
    const bool bottomUp = std::less<const TPixel*>()(src.Row(static_cast<int>(area.Top - dy)),
                                                     dst.Row(static_cast<int>(area.Top)));
    if (bottomUp) {
        for (Int64 row = area.Bottom - 1; row >= area.Top; --row) copyRow(row);
    } else {
        for (Int64 row = area.Top; row < area.Bottom; ++row) copyRow(row);
    }
    if (changed.IsEmpty()) return {};
    return {static_cast<int>(changed.Left), static_cast<int>(changed.Top), static_cast<int>(changed.Right),
            static_cast<int>(changed.Bottom)};
}

void StretchBlt(TSurfaceView dst, const TRect& clip, const TRect& dstRect, TConstSurfaceView src, const TRect& srcRect) {
    const Int64 dw = Int64{dstRect.Right} - dstRect.Left;
    const Int64 dh = Int64{dstRect.Bottom} - dstRect.Top;
    const Int64 sw = Int64{srcRect.Right} - srcRect.Left;
    const Int64 sh = Int64{srcRect.Bottom} - srcRect.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || src.IsEmpty()) return;
    const TArea area = Writable(dst, clip).Intersect(Widen(dstRect));
    if (area.IsEmpty()) return;

    // Stretching a bitmap onto itself would read pixels already written; work from a copy then.
    std::vector<TPixel> copy;
    if (SharesPixels(dst, src)) {
        copy.resize(static_cast<std::size_t>(src.Width) * src.Height);
        for (int row = 0; row < src.Height; ++row)
            std::memcpy(copy.data() + static_cast<std::size_t>(row) * src.Width, src.Row(row),
                        static_cast<std::size_t>(src.Width) * sizeof(TPixel));
        src = TConstSurfaceView(copy.data(), src.Width, src.Height, src.Width);
    }

    // The offsets are below 2^32 and so are the sizes, so their product fits in 64 unsigned bits.
    const auto sourceOf = [](Int64 offset, Int64 srcSize, Int64 dstSize, Int64 srcStart) {
        return srcStart + static_cast<Int64>(static_cast<UInt64>(offset) * static_cast<UInt64>(srcSize) /
                                             static_cast<UInt64>(dstSize));
    };

    // The source column of every destination column, computed once. The mapping never decreases, so
    // the columns whose source lies inside src form one run starting at runLeft.
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(area.Right - area.Left));
    Int64 runLeft = area.Right;
    for (Int64 x = area.Left; x < area.Right; ++x) {
        const Int64 column = sourceOf(x - dstRect.Left, sw, dw, srcRect.Left);
        if (column < 0) continue;
        if (column >= src.Width) break;
        if (columns.empty()) runLeft = x;
        columns.push_back(static_cast<int>(column));
    }
    if (columns.empty()) return;

    const int* map = columns.data();
    const std::size_t count = columns.size();
    const TPixel* previousRow = nullptr;  // the last destination row drawn, and the source row it came from
    Int64 previousSource = -1;
    for (Int64 y = area.Top; y < area.Bottom; ++y) {
        const Int64 sourceRow = sourceOf(y - dstRect.Top, sh, dh, srcRect.Top);
        if (sourceRow < 0) continue;
        if (sourceRow >= src.Height) break;
        TPixel* out = dst.Row(static_cast<int>(y)) + runLeft;
        if (sourceRow == previousSource) {
            // A repeated row when stretching up: the finished row before it is the same.
            std::memcpy(out, previousRow, count * sizeof(TPixel));
        } else {
            const TPixel* in = src.Row(static_cast<int>(sourceRow));
            for (std::size_t i = 0; i < count; ++i) out[i] = in[map[i]];
        }
        previousRow = out;
        previousSource = sourceRow;
    }
}

void FillRect(TSurfaceView dst, const TRect& clip, const TRect& r, TColor color) {
    const TArea area = Writable(dst, clip).Intersect(Widen(r));
    if (area.IsEmpty()) return;
    const TPixel pixel = PixelOf(color);
    const Int64 count = area.Right - area.Left;
    for (Int64 y = area.Top; y < area.Bottom; ++y) FillRow(dst.Row(static_cast<int>(y)) + area.Left, count, pixel);
}

// The line steps one pixel at a time along its longer (major) axis. At each step the other (minor)
// coordinate is the exact line's value rounded to the nearest pixel; an exact half goes to the smaller
// coordinate, so a line covers the same pixels whichever way round it is drawn (apart from the end
// point, which is never drawn). Only the steps that fall inside the writable area are visited, so a
// line with far-away ends costs no more than its visible part.
void Line(TSurfaceView dst, const TRect& clip, int x0, int y0, int x1, int y1, TColor color) {
    const TArea area = Writable(dst, clip);
    if (area.IsEmpty()) return;
    const Int64 deltaX = Int64{x1} - x0;
    const Int64 deltaY = Int64{y1} - y0;
    const UInt64 lengthX = static_cast<UInt64>(deltaX < 0 ? -deltaX : deltaX);
    const UInt64 lengthY = static_cast<UInt64>(deltaY < 0 ? -deltaY : deltaY);
    const bool xMajor = lengthX >= lengthY;
    const UInt64 steps = xMajor ? lengthX : lengthY;  // pixels drawn: every one but the end point
    const UInt64 minorLength = xMajor ? lengthY : lengthX;
    if (steps == 0) return;

    const Int64 majorStart = xMajor ? x0 : y0;
    const Int64 minorStart = xMajor ? y0 : x0;
    const Int64 majorStep = (xMajor ? deltaX : deltaY) < 0 ? -1 : 1;
    const Int64 minorStep = (xMajor ? deltaY : deltaX) < 0 ? -1 : 1;
    const Int64 majorLow = xMajor ? area.Left : area.Top;
    const Int64 majorHigh = xMajor ? area.Right : area.Bottom;
    const Int64 minorLow = xMajor ? area.Top : area.Left;
    const Int64 minorHigh = xMajor ? area.Bottom : area.Right;

    // Steps i in [first, end) have their major coordinate inside the area.
    Int64 first = majorStep > 0 ? majorLow - majorStart : majorStart - majorHigh + 1;
    Int64 end = majorStep > 0 ? majorHigh - majorStart : majorStart - majorLow + 1;
    first = std::max<Int64>(first, 0);
    end = std::min(end, static_cast<Int64>(steps));
    if (first >= end) return;

    // The exact minor offset at step i is i * minorLength / steps = quotient + remainder / steps.
    // i < 2^32 and minorLength < 2^32, so the product fits in 64 unsigned bits.
    const UInt64 product = static_cast<UInt64>(first) * minorLength;
    UInt64 quotient = product / steps;
    UInt64 remainder = product % steps;
    // Which way an exact half rounds, in offset terms: towards the smaller coordinate.
    const bool halfRoundsUp = minorStep < 0;

    const TPixel pixel = PixelOf(color);
    for (Int64 i = first; i < end; ++i) {
        const UInt64 twice = 2 * remainder;
        const bool roundUp = twice > steps || (twice == steps && halfRoundsUp);
        const Int64 minor = minorStart + minorStep * static_cast<Int64>(quotient + (roundUp ? 1 : 0));
        if (minor >= minorLow && minor < minorHigh) {
            const Int64 major = majorStart + majorStep * i;
            if (xMajor)
                dst.At(static_cast<int>(major), static_cast<int>(minor)) = pixel;
            else
                dst.At(static_cast<int>(minor), static_cast<int>(major)) = pixel;
        }
        remainder += minorLength;
        if (remainder >= steps) {
            remainder -= steps;
            ++quotient;
        }
    }
}

void SetPixel(TSurfaceView dst, const TRect& clip, int x, int y, TColor color) {
    const TArea area = Writable(dst, clip);
    if (x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom) dst.At(x, y) = PixelOf(color);
}

}  // namespace raster
