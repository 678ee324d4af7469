// A region as a list of non-overlapping rectangles: enough for clipping around a few controls.
#pragma once

#include "framework/Types.h"

#include <vector>

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r) {
        if (!r.IsEmpty()) FRects.push_back(r);
    }

    const std::vector<TRect>& Rects() const { return FRects; }
    bool IsEmpty() const { return FRects.empty(); }

    TRect Bounds() const {
        TRect b;
        for (const TRect& r : FRects) b = b.Union(r);
        return b;
    }

    void Subtract(const TRect& cut) {
        if (cut.IsEmpty()) return;
        std::vector<TRect> out;
        out.reserve(FRects.size() + 4);
        for (const TRect& r : FRects) {
            const TRect i = r.Intersect(cut);
            if (i.IsEmpty()) {
                out.push_back(r);
                continue;
            }
            // Up to four pieces of r remain around the cut: above, below, left, right.
            if (r.Top < i.Top) out.push_back({r.Left, r.Top, r.Right, i.Top});
            if (i.Bottom < r.Bottom) out.push_back({r.Left, i.Bottom, r.Right, r.Bottom});
            if (r.Left < i.Left) out.push_back({r.Left, i.Top, i.Left, i.Bottom});
            if (i.Right < r.Right) out.push_back({i.Right, i.Top, r.Right, i.Bottom});
        }
        FRects.swap(out);
    }

    void Intersect(const TRect& with) {
        std::vector<TRect> out;
        for (const TRect& r : FRects) {
            const TRect i = r.Intersect(with);
            if (!i.IsEmpty()) out.push_back(i);
        }
        FRects.swap(out);
    }

private:
    std::vector<TRect> FRects;
};
