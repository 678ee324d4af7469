// Paints the portrait's face: a lit height field with eyes, brows, nostrils, mouth and moustache.
#include "tools/art/PortraitShared.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art::portrait {

// ---- Face ------------------------------------------------------------------------------------------

namespace {

// The head's mass without its features: nearly as deep as it is wide, so the cheeks turn away from us
// well before the outline; the forehead leans back under the hair and the jaw turns under towards the neck.
float HeadDome(const THead& h, float x, float y) {
    const float hw = h.HalfWidthAt(y);
    if (hw <= 0.5f) return 0;
    const float v = h.V(y);
    const float u = std::min(1.0f, std::fabs(x - h.Cx) / hw);
    const float back = 0.55f * Smoothstep(-0.25f, -1.0f, v) + 0.8f * Smoothstep(0.62f, 1.02f, v);
    return 29 * std::sqrt(std::max(0.03f, 1 - u * u - back * back));
}

// The face as a height field in pixels above the picture plane: the dome with the features modelled on it.
float FaceHeight(const THead& h, float x, float y) {
    const float hw = h.HalfWidthAt(y);
    if (hw <= 0.5f) return 0;
    const float dx = x - h.Cx;
    // The features come in mirrored pairs measured from the middle; a plain |dx| would fold every pair
    // into a crease down the middle of the face, which the light turns into a hard line from the
    // forehead to the lip, so the middle is rounded off.
    const float adx = std::sqrt(dx * dx + 2.0f * 2.0f);
    const float L = h.L;
    float z = HeadDome(h, x, y);
    // The brow ridge, and the eye sockets under it with the eyeballs' curve inside them.
    z += 2.2f * Gauss(adx - 14, y - (81 - h.BrowRaise), 10, 3.2f);
    z -= 3.3f * Gauss(adx - h.EyeDx, y - (h.EyeY - 0.5f), 7.0f, 5.0f);
    z += 1.6f * Gauss(adx - h.EyeDx, y - h.EyeY, 4.2f, 2.6f);
    // The nose: a narrow bridge from between the brows, a small rounded tip and neat wings.
    const float bridge = Smoothstep(85, 106, y) * Smoothstep(113, 108, y);
    z += (1.2f + 2.6f * Smoothstep(86, 107, y)) * bridge * Gauss(dx, 0, 3.0f + 0.6f * Smoothstep(95, 108, y), 1);
    z += 3.2f * Gauss(dx, y - (h.NoseTipY), 2.5f, 2.4f);
    z += 1.5f * Gauss(adx - (4.4f + 1.3f * L), y - (h.NoseTipY + 2.4f), 1.8f, 1.7f);
    // Cheekbones that round and rise as she laughs.
    z += (3.0f + 4.1f * L) * Gauss(adx - (18 + 2.5f * L), y - (104 - 5 * L), 8 + 2.5f * L, 6.5f + 1.5f * L);
    // Below the cheekbone the cheek falls in a little towards the jaw; laughing fills it out.
    z -= 0.5f * (1 - L) * Gauss(adx - 22, y - 121, 5.5f, 6.5f);
    // The two small ridges running from under the nose to the bow of the upper lip.
    const float philtrumY = 0.5f * (h.NoseTipY + 3 + h.MouthY - 3);
    z += 0.15f * (1 - 0.6f * L) * (Gauss(dx - 2.0f, y - philtrumY, 1.5f, 3.0f) + Gauss(dx + 2.0f, y - philtrumY, 1.5f, 3.0f));
    // The muzzle round the mouth, the fullness of the lower lip, the groove under it and the chin.
    z += 2.6f * Gauss(dx, y - (h.MouthY - 1), 15 + 3 * L, 8);
    z += 1.0f * (1 - L) * Gauss(dx, y - (h.MouthY + 2.6f), 7, 1.8f);
    z -= 0.8f * Gauss(dx, y - (h.MouthY + 7.5f + 2 * L), 6, 1.8f);
    z += 2.6f * Gauss(dx, y - (h.ChinY() - 8), 9.5f, 5);
    // Laugh lines from the nose's wings to the corners of the mouth.
    if (L > 0) {
        const float cornerX = h.MouthHalfW + 2.5f, cornerY = h.LipLine(1) + 1;
        float along = 0;
        const float d = SegmentDistance(adx, y, 6.5f + 1.5f * L, h.NoseTipY + 3, cornerX, cornerY, &along);
        // The fold fades out beside the corner of the mouth instead of ending in a pit.
        z -= 1.6f * L * std::exp(-d * d / 7.0f) * Smoothstep(1.0f, 0.6f, along);
    }
    // A dimple at each corner of the mouth.
    z -= (0.3f + 0.3f * L) * Gauss(adx - h.MouthHalfW - 0.8f, y - h.LipLine(1), 2.6f, 2.6f);
    return z;
}

// How much of the window's light the face's own relief keeps from a point (0 lit .. 1 in shadow): a ray
// towards the light is marched over the height field, so the nose, the brows and the cheeks cast soft
// shadows, widening with distance as a window's light does.
float FaceShadow(const THead& h, float x, float y, float z0) {
    const float flat = std::hypot(kLight.X, kLight.Y);
    const float ux = kLight.X / flat, uy = kLight.Y / flat, rise = kLight.Z / flat;
    float shade = 0;
    for (int i = 1; i <= 16; ++i) {
        const float t = 0.75f * static_cast<float>(i);
        const float above = FaceHeight(h, x + ux * t, y + uy * t) - (z0 + rise * t);
        shade = std::max(shade, Smoothstep(-0.2f, 0.5f + 0.3f * t, above));
    }
    return shade;
}

void PaintFace(TCanvas& c, const THead& h) {
    c.Paint(h.Cx - 45, 44, h.Cx + 45, h.ChinY() + 2, TRegion::Face, true, [&](float x, float y, TRgb& col) {
        const float hw = h.HalfWidthAt(y);
        const float dx = x - h.Cx, adx = std::fabs(dx);
        const float u = std::min(1.0f, adx / std::max(hw, 0.5f));
        const float v = h.V(y);
        // The outline is found on the lit side and lost into the hair and the neck's shadow on the other.
        const float a = SoftInside(hw - adx, 1.8f + 1.8f * Smoothstep(0, 20, dx)) * SoftInside(h.ChinY() - y, 3.0f);
        if (a <= 0) return 0.0f;
        const float e = 0.45f;
        const float z = FaceHeight(h, x, y);
        const float hx = std::clamp((FaceHeight(h, x + e, y) - FaceHeight(h, x - e, y)) / (2 * e), -4.0f, 4.0f);
        const float hy = std::clamp((FaceHeight(h, x, y + e) - FaceHeight(h, x, y - e)) / (2 * e), -4.0f, 4.0f);
        const TVec3 n = Normalize({-hx, -hy, 1.0f});
        const float d = Dot(n, kLight);
        const float spec = std::pow(std::max(0.0f, Dot(n, kHalf)), 24.0f);
        // Light wraps a little round the form, so the turn from light into shadow is a broad half-tone.
        // The full light is kept for the planes that face the window; those facing us sit a step lower.
        float s = std::pow(Clamp01((d + 0.25f) / 1.18f), 1.3f);
        // Cast shadows sink to the shadow side's own value rather than going black.
        const float shadow = FaceShadow(h, x, y, z);
        s = Mix(s, std::min(s, 0.3f), 0.85f * shadow);
        // The hair over the forehead stands off it and shades a band under its edge, down and away from
        // the window.
        const float underHair = Hairline(h, x - 2.5f) + 1.5f;
        s -= 0.28f * Smoothstep(underHair + 8, underHair, y);
        // Light thrown back from the neck and the dress lifts the shadow side under the cheek and the jaw.
        const float bounce = Clamp01(n.Y * 1.2f + n.X * 0.5f) * Smoothstep(0.4f, 0.15f, s);
        s += 0.08f * bounce;
        // Where the form turns away from us at the outline the value sinks, so the edge is not a cut.
        s -= 0.2f * Smoothstep(0.7f, 1.0f, u) + 0.22f * Smoothstep(0.72f, 1.0f, v);
        s = Mix(s, ValuePlanes(s, 8), 0.12f);
        TRgb skin = SkinRamp(s);
        // Blood under the skin warms the half-tones; cheeks, the nose's tip and the chin are rosier.
        skin = skin + Rgb(12, 3, 0) * (4 * s * (1 - s));
        const float blush = (dx < 0 ? 1.0f : 0.75f) * (0.22f + 0.3f * h.L) * Gauss(adx - 19, y - (108 - 4 * h.L), 8, 7) +
                            0.16f * Gauss(dx, y - h.NoseTipY, 2.8f, 2.4f) + 0.08f * Gauss(dx, y - (h.ChinY() - 8), 7, 4);
        skin = Mix(skin, Rgb(200, 108, 88) * (0.5f + 0.55f * s), blush);
        // The skin round the mouth is warmer, the temples and the jaw cooler, where the flesh is thinner
        // over bone or further from the light.
        skin = Mix(skin, Rgb(186, 118, 96) * (0.6f + 0.45f * s), 0.1f * Gauss(dx, y - (h.MouthY + 1), 13 + 6 * h.L, 7));
        const float temple = Gauss(adx - 25, y - 76, 8, 10);
        const float jaw = Smoothstep(0.45f, 0.85f, v) * Smoothstep(0.35f, 0.85f, u);
        skin = Mix(skin, Rgb(140, 140, 120) * (0.6f + 0.5f * s), 0.16f * temple + 0.16f * jaw);
        // The turn into shadow is glazed with a cool grey green; the shadow itself stays a cool brown.
        const float halfTone = Smoothstep(0.15f, 0.4f, s) * Smoothstep(0.7f, 0.4f, s);
        skin = Mix(skin, Rgb(120, 118, 96) * (0.7f + 0.5f * s), 0.28f * halfTone);
        // The sockets are glazed warm and a little darker, as flesh in shadow over bone.
        const float socket = Gauss(adx - h.EyeDx + 0.5f, y - h.EyeY + 0.5f, 8, 6);
        skin = Mix(skin, Rgb(132, 88, 74) * (0.6f + 0.4f * s), 0.18f * socket);
        // Only the planes facing the window carry a sheen; on the far cheek it would read as a stray dab.
        skin = skin + Rgb(30, 28, 24) * (0.3f * spec * (1 - shadow) * Smoothstep(14, 2, dx));
        // Skin is never one flat colour, but its warm and cool passages are broad glazes, not speckle.
        const float mottle = Fbm(x * 0.06f, y * 0.06f, 2, 81);
        skin = skin * TRgb{0.985f + 0.03f * mottle, 0.99f + 0.015f * mottle, 1.01f - 0.025f * mottle};
        col = skin;
        return a;
    });
}

void PaintEyes(TCanvas& c, const THead& h) {
    const float L = h.L;
    // How far the eyes stay open: the lids close to a happy crescent at the height of the laugh.
    const float open = 1 - 0.9f * Smoothstep(0.2f, 1.0f, L);
    const float arch = 2.8f * Smoothstep(0.3f, 1.0f, L);
    for (int side = -1; side <= 1; side += 2) {
        const float ex = h.Cx + side * h.EyeDx, ey = h.EyeY;
        const float ew = 7.2f;
        auto centre = [&](float t) { return ey - arch * (1 - t * t) - 0.6f * side * t * 0 + 0.5f * t * side * 0; };
        c.Paint(ex - 11, ey - 10, ex + 11, ey + 9, TRegion::Face, false, [&](float x, float y, TRgb& col) {
            const float t = (x - ex) / ew;
            const float tOut = t * side;  // 1 at the outer corner
            const float k = std::max(0.0f, 1 - t * t);
            const float mid = centre(t) - 0.6f * tOut;  // outer corners sit a touch higher
            const float upper = mid - 3.6f * open * std::pow(k, 0.7f) + 0.3f * (1 - open);
            const float lower = mid + 2.1f * open * std::pow(k, 0.9f) + 0.2f;
            float alpha = 0;
            // Lid crease above the eye, then the upper lid's lash line, darkest towards the outer corner.
            const float crease = mid - 3.4f * std::pow(k, 0.7f) - 2.4f - 0.6f * L;
            const float creaseA = 0.34f * std::exp(-std::pow((y - crease) / 0.9f, 2.0f)) * Smoothstep(1.15f, 0.5f, std::fabs(t));
            if (creaseA > 0.01f) {
                col = Rgb(96, 64, 48);
                alpha = creaseA;
            }
            // The upper lid is a small rounded form turned a little down, so it sits in a warm half-tone.
            const float lidA = 0.18f * Smoothstep(crease - 0.4f, crease + 1.2f, y) * Smoothstep(upper + 0.4f, upper - 0.8f, y) *
                               Smoothstep(1.1f, 0.6f, std::fabs(t));
            if (lidA > alpha) {
                col = Rgb(124, 84, 64);
                alpha = lidA;
            }
            if (std::fabs(t) < 1 && y > upper && y < lower) {
                // Inside the opening: the white, shaded under the lid, and the iris.
                const float edge = Smoothstep(0, 0.6f, std::min(y - upper, lower - y));
                // The white is never white: shaded under the lid, towards the corners and on the far side.
                TRgb eye = Rgb(170, 158, 138) * (0.7f + 0.3f * Smoothstep(upper, upper + 2.0f, y)) * (1 - 0.45f * t * t) *
                           (side > 0 ? 0.8f : 1.0f);
                const float ix = ex - side * 0.4f, iy = ey + 0.1f;
                const float ir = std::hypot(x - ix, y - iy);
                if (ir < 3.9f) {
                    const float ia = Smoothstep(3.9f, 3.3f, ir);
                    TRgb iris = Mix(Rgb(96, 72, 42), Rgb(48, 34, 22), Smoothstep(1.0f, 3.6f, ir));
                    iris = Mix(iris, Rgb(18, 13, 10), Smoothstep(1.9f, 1.3f, ir));
                    iris = iris * (0.8f + 0.2f * Smoothstep(upper, upper + 3.0f, y));
                    eye = Mix(eye, iris, ia);
                }
                // The window shows in each eye as a small bright catchlight, up towards the light.
                const float glint = std::hypot(x - (ix - 1.2f), y - (iy - 1.1f));
                eye = Mix(eye, Rgb(244, 238, 224), Smoothstep(1.05f, 0.55f, glint));
                col = Mix(col, eye, edge);
                alpha = std::max(alpha, edge);
                if (alpha == edge) col = eye;
            }
            const float lash = std::exp(-std::pow((y - upper + 0.25f) / (0.75f + 0.35f * (1 - open)), 2.0f)) *
                               Smoothstep(1.12f, 0.75f, std::fabs(t) - 0.08f * std::max(0.0f, tOut));
            if (lash > 0.02f) {
                const float la = (0.6f + 0.25f * std::max(0.0f, tOut) + 0.25f * (1 - open)) * lash;
                col = Mix(alpha > 0 ? col : Rgb(40, 26, 20), Rgb(50, 32, 25), la / std::max(la, alpha + la * (1 - alpha)));
                alpha = alpha + la * (1 - alpha);
            }
            const float lowerLine = 0.22f * std::exp(-std::pow((y - lower - 0.4f) / 0.7f, 2.0f)) * Smoothstep(1.0f, 0.4f, std::fabs(t));
            if (lowerLine > 0.02f && alpha < 0.5f) {
                col = Rgb(110, 70, 56);
                alpha = std::max(alpha, lowerLine);
            }
            // Laughing pushes the cheek up into a soft fold under the eye, and fans fine lines out of
            // the outer corner.
            if (L > 0.2f) {
                const float fold = lower + 2.8f - 1.5f * (1 - t * t);
                const float fa = 0.3f * Smoothstep(0.2f, 0.8f, L) * std::exp(-std::pow((y - fold) / 0.9f, 2.0f)) *
                                 Smoothstep(1.1f, 0.3f, std::fabs(t));
                if (fa > alpha) {
                    col = Rgb(118, 76, 58);
                    alpha = fa;
                }
                if (L > 0.5f && tOut > 0.9f) {
                    for (int i = -1; i <= 1; ++i) {
                        const float ang = i * 0.45f;
                        const float ox = ex + side * ew * 1.05f, oy = mid;
                        const float d = SegmentDistance(x, y, ox, oy, ox + side * 4.5f * std::cos(ang), oy + 4.5f * std::sin(ang));
                        const float ca = 0.3f * Smoothstep(0.5f, 1.0f, L) * std::exp(-d * d / 0.25f);
                        if (ca > alpha) {
                            col = Rgb(120, 80, 60);
                            alpha = ca;
                        }
                    }
                }
            }
            return alpha;
        });
        // The brow: a soft tapered arch of darker hair.
        c.Paint(ex - 13, ey - 20, ex + 13, ey - 2, TRegion::Face, false, [&](float x, float y, TRgb& col) {
            const float t = side * (x - ex) / 10.0f;  // -1 near the nose, 1 at the outer end
            if (t < -1.05f || t > 1.15f) return 0.0f;
            const float by = 82.5f - h.BrowRaise - 3.0f * (1 - std::pow(t - 0.15f, 2.0f)) + 0.4f * t;
            const float thick = 1.15f * (1 - 0.45f * std::max(0.0f, t)) + 0.25f;
            const float d = std::fabs(y - by) / thick;
            const float a = 0.62f * Smoothstep(1.0f, 0.3f, d) * Smoothstep(1.15f, 0.75f, t) * Smoothstep(-1.05f, -0.75f, t);
            const float hair = 0.8f + 0.2f * std::sin((x + y * 0.5f) * 3.0f);
            col = Rgb(70, 48, 32) * hair;
            return a;
        });
    }
}

void PaintNostrils(TCanvas& c, const THead& h) {
    c.Paint(h.Cx - 9, h.NoseTipY, h.Cx + 9, h.NoseTipY + 8, TRegion::Face, false, [&](float x, float y, TRgb& col) {
        const float spread = 2.6f + 0.8f * h.L;
        const float ny = h.NoseTipY + 3.3f;
        // The nostrils, the one on the shadow side darker, and the small dark under the tip between them.
        const float a = std::max({0.5f * Gauss(x - (h.Cx - spread), y - ny, 1.2f, 0.7f), 0.62f * Gauss(x - (h.Cx + spread), y - ny, 1.2f, 0.7f),
                                  0.3f * Gauss(x - h.Cx - 0.4f, y - (ny + 0.2f), 2.2f, 0.6f)});
        col = Rgb(70, 40, 32);
        return a;
    });
}

void PaintMouth(TCanvas& c, const THead& h) {
    const float L = h.L;
    const float w = h.MouthHalfW;
    c.Paint(h.Cx - w - 4, h.MouthY - 14, h.Cx + w + 4, h.MouthY + 20, TRegion::Face, false, [&](float x, float y, TRgb& col) {
        const float t = h.MouthT(x);
        const float at = std::fabs(t);
        if (at >= 1.12f) return 0.0f;
        const float k = std::max(0.0f, 1 - t * t);
        const float line = h.LipLine(t), top = h.OpeningTop(t), bottom = h.OpeningBottom(t);
        // Lips thin as they stretch; the upper one dips at the middle in a soft bow.
        // The upper lip keeps its height well out towards the corners, so its dark does not arch over the
        // mouth like a frown.
        const float upperT = (3.1f - 1.3f * L) * std::pow(k, 0.35f) * (1 - 0.22f * std::exp(-t * t / 0.015f));
        const float lowerT = (3.4f - 1.0f * L) * std::pow(k, 0.6f);
        const float soft = 0.55f;
        float alpha = 0;
        // The lips, their edges blending into the skin.
        // Their outer borders melt into the skin; only the line where they meet is drawn sharper.
        const float inUpper = std::min(SoftInside(y - (top - upperT), 0.9f), SoftInside(top - y + 0.3f, soft));
        const float inLower = std::min(SoftInside(y - bottom + 0.3f, soft), SoftInside(bottom + lowerT - y, 1.2f));
        if (inUpper > 0) {
            const float f = Clamp01((top - y) / std::max(upperT, 0.1f));
            col = Rgb(140, 82, 72) * (0.6f + 0.2f * f) * (1 - 0.2f * at);
            alpha = inUpper * Smoothstep(1.1f, 0.85f, at);
        }
        if (inLower > 0) {
            const float f = Clamp01((y - bottom) / std::max(lowerT, 0.1f));
            TRgb lip = Rgb(162, 100, 88) * (0.85f + 0.2f * std::sin(f * kPi)) * (1 - 0.2f * at);
            // A moist gleam on the lower lip, left of centre where the light falls.
            lip = lip + Rgb(48, 40, 34) * (0.6f * Gauss(x - (h.Cx - 3), y - (bottom + lowerT * 0.4f), 2.6f, 0.9f));
            lip = lip * (1 - 0.35f * Smoothstep(0.35f, 1.0f, f));
            col = lip;
            alpha = inLower * Smoothstep(1.1f, 0.85f, at);
        }
        // The opening: dark, with teeth under the upper lip and, later, above the lower lip.
        const float gap = std::min(y - top, bottom - y);
        if (at < 1 && bottom - top > 0.15f && gap > -soft) {
            const float inOpen = SoftInside(gap, 0.4f);
            const float depth = Clamp01(gap / 4);
            TRgb inside = Mix(Rgb(92, 40, 34), Rgb(40, 16, 14), depth) * (1 - 0.3f * at);
            // The tongue rests low in the open mouth.
            const float tongue = Smoothstep(0.55f, 0.8f, L) * SoftInside(1 - std::hypot(t / 0.55f, (y - bottom + 0.8f) / (h.Open * 0.38f + 0.1f)), 0.08f);
            inside = Mix(inside, Rgb(164, 78, 70) * (0.8f + 0.2f * (1 - at)), tongue);
            // Upper teeth: visible from the first parting; the gaps between them narrow towards the
            // corners.
            const float upperTeeth = std::min(4.3f, 0.3f + (bottom - top) * 0.85f) * Smoothstep(0.02f, 0.12f, L);
            const float lowerTeeth = 3.2f * Smoothstep(0.3f, 0.45f, L) * std::min(1.0f, (bottom - top) / 6);
            const float tu = SoftInside(std::min(top + upperTeeth - y, 0.88f - at), 0.35f);
            const float tl = SoftInside(std::min(y - (bottom - lowerTeeth), 0.78f - at), 0.35f);
            if (tu > 0 || tl > 0) {
                const float s = std::asin(std::clamp(t, -1.0f, 1.0f));  // teeth lie on a curve
                const float toothPhase = s * 5.2f;
                const float gapLine = std::pow(std::fabs(std::sin(toothPhase * kPi * 0.5f + (tu > tl ? 0.0f : kPi * 0.5f))), 10.0f);
                TRgb tooth = Rgb(224, 214, 190) * (1 - 0.55f * at * at) * (1 - 0.25f * gapLine);
                if (tu >= tl) tooth = tooth * (0.82f + 0.18f * Smoothstep(top, top + 1.5f, y));
                else tooth = Rgb(200, 188, 164) * (1 - 0.5f * at * at) * (1 - 0.25f * gapLine) * (0.85f + 0.15f * Smoothstep(bottom, bottom - 2, y));
                inside = Mix(inside, tooth, std::max(tu, tl));
            }
            col = alpha > 0 ? Mix(col, inside, inOpen) : inside;
            alpha = std::max(alpha, inOpen);
        }
        // The line between closed lips, soft and darkest at the corners.
        if (bottom - top < 1.2f) {
            const float la = (0.38f - 0.25f * (bottom - top)) * std::exp(-std::pow((y - line) / 0.6f, 2.0f)) * Smoothstep(1.08f, 0.9f, at);
            col = alpha > 0 ? Mix(col, Rgb(96, 52, 44), la) : Rgb(96, 52, 44);
            alpha = std::max(alpha, la);
        }
        // The corners tuck into the cheeks in a small dark that turns up a little, the one away from the
        // window deeper: the mouth at rest is ready to smile.
        const float cornerY = h.LipLine(1);
        const float tuck = SegmentDistance(at * w, y, w - 1.2f, cornerY + 0.2f, w + 0.9f, cornerY - 0.7f);
        const float corner = (t > 0 ? 0.42f : 0.3f) * std::exp(-tuck * tuck / 0.7f);
        if (corner > 0.02f) {
            col = alpha > 0 ? Mix(col, Rgb(84, 48, 40), corner / std::max(corner, alpha)) : Rgb(84, 48, 40);
            alpha = std::max(alpha, corner);
        }
        return alpha;
    });
}

// A curled handlebar moustache, drawn boldly so it still reads at icon size.
void PaintMoustache(TCanvas& c, const THead& h) {
    const float my = h.MouthY - 6.2f;
    c.Paint(h.Cx - 32, my - 16, h.Cx + 32, my + 8, TRegion::Face, false, [&](float x, float y, TRgb& col) {
        float best = 0;
        float shade = 0;
        for (int side = -1; side <= 1; side += 2) {
            // Sample the curve as overlapping round dabs: a sagging wing, then a curl up at the tip.
            for (int i = 0; i <= 40; ++i) {
                const float u = i / 40.0f;
                float px, py;
                if (u < 0.7f) {
                    const float v = u / 0.7f;
                    px = h.Cx + side * (1 + 19 * v);
                    py = my - 1.0f + 3.0f * std::sin(v * kPi * 0.8f) - 1.2f * v;
                } else {
                    const float v = (u - 0.7f) / 0.3f;
                    const float ang = kPi * 0.5f - v * kPi * 1.3f;
                    px = h.Cx + side * (20 + 4.2f * std::cos(ang));
                    py = my - 2.0f - 4.2f * std::sin(ang) + 4.2f - 2.5f;
                    py = my - 1.8f - 4.0f * (1 - std::sin(ang));
                    px = h.Cx + side * (20 + 4.2f * std::cos(ang) - 0.0f);
                }
                const float r = Mix(4.2f, 1.0f, std::pow(u, 0.8f));
                const float d = std::hypot(x - px, y - py);
                const float a = Smoothstep(r + 0.5f, r - 0.5f, d);
                if (a > best) {
                    best = a;
                    shade = Clamp01(0.5f - (y - py) / (2 * r) + 0.3f * std::sin((x - y) * 1.4f));
                }
            }
        }
        col = Mix(Rgb(22, 14, 10), Rgb(96, 66, 42), shade * 0.8f);
        return best;
    });
}

}  // namespace

void PaintHead(TCanvas& c, const THead& h, bool moustache) {
    PaintFace(c, h);
    PaintEyes(c, h);
    PaintNostrils(c, h);
    PaintMouth(c, h);
    if (moustache) PaintMoustache(c, h);
    PaintHairFront(c, h);
}

}  // namespace art::portrait
