// Restates the clean portrait as visible strokes laid on in layers.
#include "tools/art/PortraitShared.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art::portrait {

// ---- Brushwork -------------------------------------------------------------------------------------

namespace {

// Restates the clean painting as visible strokes, laid on in layers as a painter would: broad, loose
// strokes in the ground and the dress, then smaller ones that follow the form on skin, long thin ones
// along the hair. Neighbouring strokes differ a little in value and temperature, so colour stays broken.
// The random draws never depend on what lies under a stroke, so every pose gets the same strokes and only
// their colours and directions change; that keeps the smile frames from flickering.
TRgb BrokenColour(TRgb c, float value, float warmth) {
    // value and warmth in -1..1
    return c * TRgb{(1 + value) * (1 + 0.6f * warmth), (1 + value) * (1 + 0.1f * warmth), (1 + value) * (1 - 0.8f * warmth)};
}

// The direction the hair lies at a point: from the parting round the skull and down the sides.
float HairAngle(const THead& h, float x, float y) {
    // Along the strands: across the gradient of the coordinate that stays constant along each of them.
    float r0 = 0, r1 = 0, r2 = 0, phi = 0;
    HairCoordinates(h, x - 0.5f, y, &r0, &phi);
    HairCoordinates(h, x + 0.5f, y, &r1, &phi);
    const float gx = r1 - r0;
    HairCoordinates(h, x, y - 0.5f, &r0, &phi);
    HairCoordinates(h, x, y + 0.5f, &r2, &phi);
    const float gy = r2 - r0;
    return std::atan2(gy, gx) + kPi * 0.5f + 0.12f * std::sin(y * 0.11f);
}

}  // namespace

void Brushwork(TCanvas& c, const THead& h) {
    const TCanvas clean = c;
    auto luma = [&](float x, float y) { return Luma(clean.Sample(x, y)); };
    auto regionAt = [&](float x, float y) {
        const int px = std::clamp(static_cast<int>(x * c.Scale()), 0, c.Width() - 1);
        const int py = std::clamp(static_cast<int>(y * c.Scale()), 0, c.Height() - 1);
        return clean.RegionAt(px, py);
    };
    // Along the form: across the gradient of light measured over a few pixels, else the fallback.
    auto formAngle = [&](float x, float y, float reach, float fallback) {
        const float gx = luma(x + reach, y) - luma(x - reach, y), gy = luma(x, y + reach) - luma(x, y - reach);
        return std::hypot(gx, gy) > 0.01f * reach ? std::atan2(gy, gx) + kPi * 0.5f : fallback;
    };

    // The ground and the dress: two layers on a jittered grid, broad then medium.
    struct TLayer {
        float Step, Len0, Len1, Wid0, Wid1, Alpha0, Alpha1;
        std::uint64_t Seed;
    };
    const TLayer ground[] = {{4.0f, 10, 18, 3.6f, 5.6f, 0.6f, 0.85f, 1001}, {2.6f, 6, 12, 2.0f, 3.4f, 0.5f, 0.8f, 1002}};
    for (const TLayer& layer : ground) {
        TRandom rnd(layer.Seed);
        for (float gy = -4; gy < kPortraitHeight + 4; gy += layer.Step)
            for (float gx = -4; gx < kPortraitWidth + 4; gx += layer.Step) {
                const float x = gx + layer.Step * rnd.Uniform(), y = gy + layer.Step * rnd.Uniform();
                const float r1 = rnd.Uniform(), r2 = rnd.Uniform(), r3 = rnd.Uniform(), r4 = rnd.Uniform();
                const float r5 = rnd.Uniform(), r6 = rnd.Uniform(), r7 = rnd.Uniform();
                const TRegion region = regionAt(x, y);
                if (region != TRegion::Background && region != TRegion::Dress) continue;
                TStroke s;
                s.X = x;
                s.Y = y;
                const float wander = (ValueNoise(x * 0.04f, y * 0.04f, 51) - 0.5f) * 1.4f;
                if (region == TRegion::Dress) {
                    s.Angle = formAngle(x, y, 2.0f, kPi * 0.5f + wander * 0.5f) + (r6 - 0.5f) * 0.3f;
                } else {
                    // Sky and land are brushed nearly level; the trees are dabbed every which way.
                    const float trees = Smoothstep(120, 150, x) * Smoothstep(112, 135, y);
                    s.Angle = Mix(-0.35f + wander, r6 * kPi, trees);
                }
                s.Length = Mix(layer.Len0, layer.Len1, r1);
                s.Width = Mix(layer.Wid0, layer.Wid1, r2);
                s.Alpha = Mix(layer.Alpha0, layer.Alpha1, r3);
                // A broad stroke stops short of skin and hair, so the neckline and the hands keep a clean
                // edge instead of being dragged over with green.
                for (int k = 0; k < 4; ++k) {
                    const float reach = 0.5f * s.Length + 0.5f * s.Width;
                    const float ex = reach * std::cos(s.Angle), ey = reach * std::sin(s.Angle);
                    const TRegion a = regionAt(x + ex, y + ey), b = regionAt(x - ex, y - ey);
                    const bool intoFigure = a == TRegion::Skin || a == TRegion::Hands || a == TRegion::Face ||
                                            b == TRegion::Skin || b == TRegion::Hands || b == TRegion::Face;
                    if (!intoFigure) break;
                    s.Length *= 0.6f;
                    s.Width *= 0.8f;
                }
                s.Phase = r4 * 6.283f;
                s.Bend = (r7 - 0.5f) * 0.25f * s.Length;
                s.Pickup = 0.25f;
                s.Color = BrokenColour(clean.Sample(x, y), (r5 - 0.5f) * 0.34f, (r7 - 0.5f) * 0.24f);
                StampStroke(c, s);
            }
    }

    // Skin and hair: form-following strokes, a medium layer and a fine one.
    const TLayer figure[] = {{1.6f, 4.0f, 8.0f, 1.5f, 2.5f, 0.55f, 0.8f, 2001}, {1.2f, 2.4f, 4.5f, 1.0f, 1.6f, 0.4f, 0.6f, 2002}};
    for (const TLayer& layer : figure) {
        TRandom rnd(layer.Seed);
        for (float gy = 28; gy < kPortraitHeight; gy += layer.Step)
            for (float gx = h.Cx - 90; gx < h.Cx + 80; gx += layer.Step) {
                const float x = gx + layer.Step * rnd.Uniform(), y = gy + layer.Step * rnd.Uniform();
                const float r1 = rnd.Uniform(), r2 = rnd.Uniform(), r3 = rnd.Uniform(), r4 = rnd.Uniform();
                const float r5 = rnd.Uniform(), r6 = rnd.Uniform(), r7 = rnd.Uniform();
                const TRegion region = regionAt(x, y);
                if (region == TRegion::Background || region == TRegion::Dress) continue;
                TStroke s;
                s.X = x;
                s.Y = y;
                s.Phase = r4 * 6.283f;
                const TRgb under = clean.Sample(x, y);
                if (region == TRegion::Hair) {
                    s.Angle = HairAngle(h, x, y) + (r6 - 0.5f) * 0.25f;
                    s.Length = 2.2f * Mix(layer.Len0, layer.Len1, r1);
                    s.Width = 0.6f * Mix(layer.Wid0, layer.Wid1, r2);
                    s.Alpha = Mix(layer.Alpha0, layer.Alpha1, r3) + 0.15f;
                    // A strand stops where it would run onto the face or the neck: hair only lies over
                    // skin at its own edge, never in streaks across the cheek.
                    for (int k = 0; k < 4; ++k) {
                        const float ex = 0.5f * s.Length * std::cos(s.Angle), ey = 0.5f * s.Length * std::sin(s.Angle);
                        const TRegion a = regionAt(x + ex, y + ey), b = regionAt(x - ex, y - ey);
                        const bool onSkin = a == TRegion::Face || a == TRegion::Skin || b == TRegion::Face || b == TRegion::Skin;
                        if (!onSkin) break;
                        s.Length *= 0.6f;
                    }
                    s.Bend = (r7 - 0.5f) * 0.2f * s.Length;
                    // Separate strands: some darker, and a few catching the light on the lit side.
                    const float lit = Smoothstep(h.Cx + 20, h.Cx - 30, x) * Smoothstep(0.08f, 0.25f, Luma(under));
                    TRgb col = BrokenColour(under, (r5 - 0.5f) * 0.36f, (r7 - 0.5f) * 0.2f);
                    if (r6 < 0.16f * lit) col = Mix(col, Rgb(168, 128, 84), 0.35f + 0.3f * r5);
                    else if (r6 > 0.86f) col = col * 0.62f;
                    s.Color = col;
                } else {
                    s.Angle = formAngle(x, y, 1.2f, r1 * kPi) + (r6 - 0.5f) * 0.35f;
                    s.Length = Mix(layer.Len0, layer.Len1, r1);
                    s.Width = Mix(layer.Wid0, layer.Wid1, r2);
                    s.Alpha = Mix(layer.Alpha0, layer.Alpha1, r3);
                    s.Bend = (r7 - 0.5f) * 0.3f * s.Length;
                    s.Pickup = 0.2f;
                    // On a sharp edge (a lid, a lip, the hair's edge over the cheek) a long stroke would drag
                    // one side's colour across the other, so the brush only touches there.
                    const float l0 = Luma(under);
                    float contrast = 0;
                    for (const auto& [ox, oy] : {std::pair{1.5f, 0.0f}, {-1.5f, 0.0f}, {0.0f, 1.5f}, {0.0f, -1.5f}})
                        contrast = std::max(contrast, std::fabs(luma(x + ox, y + oy) - l0));
                    const float edge = Smoothstep(0.04f, 0.12f, contrast);
                    s.Length *= 1 - 0.65f * edge;
                    s.Alpha *= 1 - 0.6f * edge;
                    // Warm strokes in the light, cooler olive ones where the form turns into shadow.
                    const float l = Luma(under);
                    const float warmth = (r7 - 0.5f) * 0.2f + 0.06f * Smoothstep(0.45f, 0.75f, l) - 0.07f * Smoothstep(0.5f, 0.3f, l);
                    s.Color = BrokenColour(under, (r5 - 0.5f) * 0.08f, warmth);
                }
                StampStroke(c, s);
            }
    }

    // The features keep their drawing: where the clean painting has fine detail inside the face (eyes,
    // brows, nostrils, lips), it shows through the strokes; everywhere else the brushwork stays.
    for (int py = 0; py < c.Height(); ++py)
        for (int px = 0; px < c.Width(); ++px) {
            const float x = (px + 0.5f) / c.Scale(), y = (py + 0.5f) / c.Scale();
            if (clean.RegionAt(px, py) != TRegion::Face) continue;
            // Not near the outline, where the hair's edge lies over the cheek and should stay soft.
            const float inside = Smoothstep(5.0f, 9.0f, h.HalfWidthAt(y) - std::fabs(x - h.Cx));
            if (inside <= 0) continue;
            const TRgb here = clean.At(px, py);
            TRgb blur;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) blur = blur + clean.Sample(x + 1.6f * i, y + 1.6f * j);
            const float detail = std::fabs(Luma(here) - Luma(blur * (1.0f / 9)));
            const float keep = inside * Smoothstep(0.015f, 0.07f, detail);
            c.Blend(px, py, here, 0.9f * keep);
        }
}

}  // namespace art::portrait
