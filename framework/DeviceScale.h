// Logical to device pixels at a screen's pixel ratio: the one mapping every canvas and backend uses.
//
// Edges are mapped, not sizes: a rectangle's device edges are its logical edges each rounded on their own,
// so two rectangles that share a logical edge share a device edge too, at any ratio, with neither a gap nor
// an overlap between them. At ratio 1 every coordinate maps to itself.
#pragma once

#include "framework/Types.h"

#include <climits>
#include <cmath>

struct TDeviceScale {
    double Ratio = 1.0;  // device pixels per logical pixel

    bool IsIdentity() const { return Ratio == 1.0; }

    // The device edge of a logical edge: the nearest device pixel boundary, halves rounded up.
    int ToDevice(int logical) const {
        if (IsIdentity()) return logical;
        const double edge = std::floor(static_cast<double>(logical) * Ratio + 0.5);
        if (edge <= INT_MIN) return INT_MIN;
        if (edge >= INT_MAX) return INT_MAX;
        return static_cast<int>(edge);
    }
    TRect ToDevice(const TRect& r) const {
        return {ToDevice(r.Left), ToDevice(r.Top), ToDevice(r.Right), ToDevice(r.Bottom)};
    }
    TPoint ToDevice(TPoint p) const { return {ToDevice(p.X), ToDevice(p.Y)}; }

    // The largest logical edge that maps at or before the device edge.
    int FloorToLogical(int device) const {
        if (IsIdentity()) return device;
        long long edge = static_cast<long long>(std::floor(static_cast<double>(device) / Ratio));
        while (edge > INT_MIN && ToDevice(static_cast<int>(edge)) > device) --edge;
        while (edge < INT_MAX && ToDevice(static_cast<int>(edge + 1)) <= device) ++edge;
        return static_cast<int>(edge);
    }
    // The logical pixel a device pixel lies in (where a click on it lands).
    TPoint FloorToLogical(TPoint device) const { return {FloorToLogical(device.X), FloorToLogical(device.Y)}; }
    // The smallest logical edge that maps at or after the device edge.
    int CeilToLogical(int device) const {
        const int below = FloorToLogical(device);
        return ToDevice(below) == device || below == INT_MAX ? below : below + 1;
    }
    // The smallest logical rectangle whose device rectangle holds r.
    TRect ToLogicalOuter(const TRect& r) const {
        if (r.IsEmpty()) return {};
        return {FloorToLogical(r.Left), FloorToLogical(r.Top), CeilToLogical(r.Right), CeilToLogical(r.Bottom)};
    }

    friend bool operator==(const TDeviceScale&, const TDeviceScale&) = default;
};
