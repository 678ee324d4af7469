// What the portrait's sections share: light, skin, the head's proportions, and each section's painter.
#pragma once

#include "tools/art/Canvas.h"
#include "tools/art/Portrait.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art::portrait {

inline constexpr int kSuper = 3;  // canvas pixels per picture pixel while painting
inline constexpr float kPi = std::numbers::pi_v<float>;

struct TVec3 {
    float X, Y, Z;
};

inline TVec3 Normalize(TVec3 v) {
    const float n = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return {v.X / n, v.Y / n, v.Z / n};
}

inline float Dot(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// Light falls from the upper left and a little from the front, as from a high window.
inline const TVec3 kLight = Normalize({-0.75f, -0.45f, 0.48f});

inline const TVec3 kHalf = Normalize({kLight.X, kLight.Y, kLight.Z + 1.0f});

// The skin's colour for a lightness from 0 (deep shadow) to 1 (full light). The half-tones lean to a
// grey green, as over an old green underpainting.
inline TRgb SkinRamp(float s) {
    static const TRgb stops[] = {Rgb(46, 38, 32),    Rgb(84, 72, 60),    Rgb(134, 110, 88),
                                 Rgb(182, 146, 114), Rgb(212, 178, 144), Rgb(234, 208, 176)};
    s = Clamp01(s) * 5.0f;
    const int i = std::min(4, static_cast<int>(s));
    return Mix(stops[i], stops[i + 1], s - static_cast<float>(i));
}

// A painter models a face in a handful of value steps rather than a smooth gradient: this pulls a
// lightness towards the nearest of `steps` planes, with a soft shoulder between them.
inline float ValuePlanes(float s, float steps) {
    const float k = s * steps, f = std::floor(k);
    return (f + Smoothstep(0.3f, 0.7f, k - f)) / steps;
}

// Lightness of a surface point from its height field's slopes (in picture pixels).
inline float Lambert(float hx, float hy, float* specular = nullptr) {
    const TVec3 n = Normalize({-hx, -hy, 1.0f});
    const float d = Dot(n, kLight);
    if (specular) *specular = std::pow(std::max(0.0f, Dot(n, kHalf)), 28.0f);
    return Clamp01(0.18f + 0.86f * d);
}

inline float SoftInside(float distanceInside, float softness) { return Smoothstep(-softness, softness, distanceInside); }

// Distance from p to the segment a-b, and where along it (0..1) the nearest point lies.
inline float SegmentDistance(float px, float py, float ax, float ay, float bx, float by, float* along = nullptr) {
    const float vx = bx - ax, vy = by - ay;
    const float t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
    if (along) *along = t;
    const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

// The head's proportions for one moment of the laugh. Everything that moves is derived here, so the
// face, the hair around it and the features stay in step.
struct THead {
    float L = 0;  // laugh, 0..1
    float Cx = 87, Cy = 98;
    float HalfW = 33.5f, HalfUp = 52, HalfDown = 52;
    float EyeY = 91, EyeDx = 16;
    float NoseTipY = 109.5f;
    float MouthY = 126, MouthHalfW = 12, CornerLift = 1.7f, Open = 0;
    float BrowRaise = 0;

    explicit THead(float laugh) : L(laugh) {
        HalfDown = 52 + 5.5f * L;
        EyeY = 91 - 0.6f * L;
        MouthY = 126 + 3.2f * L;
        MouthHalfW = 12.0f + 10.5f * std::pow(L, 0.8f);
        CornerLift = 1.7f + 3.9f * L;
        Open = 18.0f * std::pow(L, 1.15f);
        BrowRaise = 3.2f * L;
    }
    float V(float y) const { return y < Cy ? (y - Cy) / HalfUp : (y - Cy) / HalfDown; }
    float ChinY() const { return Cy + HalfDown; }
    // The lowest point of the face's outline at dx from the middle: the chin, then the jaw rising to the ears.
    float JawY(float dx) const {
        float lo = Cy, hi = ChinY();
        for (int i = 0; i < 18; ++i) {
            const float mid = 0.5f * (lo + hi);
            (HalfWidthAt(mid) > std::fabs(dx) ? lo : hi) = mid;
        }
        return lo;
    }
    // Half the face's width at height y, 0 outside it: an egg narrowing to the chin, cheeks swelling as
    // she laughs.
    float HalfWidthAt(float y) const {
        const float v = V(y);
        if (v <= -1 || v >= 1) return 0;
        const float bulge = 6.0f * L * std::exp(-std::pow((v - 0.36f) / 0.3f, 2.0f));
        // Below the cheekbones a squarer curve keeps the jaw full and rounds the chin off instead of
        // letting it come to a point.
        const float round = v > 0 ? std::pow(1 - std::pow(v, 2.4f), 0.5f) : std::sqrt(1 - v * v);
        return HalfW * (1 + 0.11f * L) * round * (1 - 0.05f * v) + bulge * std::sqrt(1 - v * v);
    }
    // The line between the lips at x (relative to the mouth's centre), and the edges of the opening.
    float MouthT(float x) const { return (x - Cx) / MouthHalfW; }
    float LipLine(float t) const { return MouthY - CornerLift * t * t + 0.35f * std::exp(-t * t / 0.02f) * (1 - L); }
    float OpeningTop(float t) const { return LipLine(t) - 0.3f * Open * std::pow(std::max(0.0f, 1 - t * t), 0.55f); }
    float OpeningBottom(float t) const { return LipLine(t) + 0.7f * Open * std::pow(std::max(0.0f, 1 - t * t), 0.9f); }
};

// The top of the ledge the hands rest on and where its front face begins, in picture pixels.
inline constexpr float kLedgeTop = 283;
inline constexpr float kLedgeFront = 295;
// Each section paints itself onto a canvas of kSuper pixels per picture pixel, in the order
// PaintPortraitFine calls them.
void PaintBackground(TCanvas& c);                           // PortraitBackground.cpp
void PaintNeckAndChest(TCanvas& c, const THead& h);         // PortraitBody.cpp
void PaintDress(TCanvas& c);
void PaintLap(TCanvas& c);
void PaintLedge(TCanvas& c);
void PaintArms(TCanvas& c);
void PaintHands(TCanvas& c);                                // PortraitHands.cpp
void PaintHairBack(TCanvas& c, const THead& h);             // PortraitHair.cpp
void PaintHairFront(TCanvas& c, const THead& h);
void PaintParting(TCanvas& c, const THead& h);
// Where the hair meets the forehead at x.
float Hairline(const THead& h, float x);
// Where a point lies among the combed ellipses (1 at the outline) and how far round them (radians).
void HairCoordinates(const THead& h, float x, float y, float* r, float* phi);
void PaintHead(TCanvas& c, const THead& h, bool moustache);  // PortraitFace.cpp
void Brushwork(TCanvas& c, const THead& h);                  // PortraitBrushwork.cpp
void AgeTheSurface(TCanvas& c);                              // PortraitVarnish.cpp
// The grain of the finished picture, added after the reduction to one pixel per picture pixel.
void AddNoise(TCanvas& c);

}  // namespace art::portrait
