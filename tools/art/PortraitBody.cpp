// Paints the portrait's body: neck, chest, dress, lap, the ledge and the sleeves.
#include "tools/art/PortraitShared.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art::portrait {

// ---- Body: neck, chest, dress and sleeves -------------------------------------------------------

namespace {

// How far the shoulders, collarbones and neckline sit above where a long-necked figure would have them,
// in pixels: it keeps the neck short and sturdy.
constexpr float kBodyLift = 12;

float ShoulderY(float dx) {
    dx = std::fabs(dx);
    const float y = dx < 14 ? 161 : 161 + 42 * (1 - std::exp(-(dx - 14) / 45));
    return y - kBodyLift;
}

float NecklineY(float dx) {
    dx = std::fabs(dx);
    // A low rounded neckline that runs along the chest and meets the shoulders, as a fitted bodice does.
    return 197 - kBodyLift - 18 * (dx / 44) * (dx / 44) - (dx > 44 ? (dx - 44) * 3 : 0.0f);
}

// Folds of heavy cloth as a height field: long ridges falling from the bust and a few dragging from the
// shoulders towards the neckline, bent by slow noise.
float DressFolds(float x, float y) {
    const float warp = 16 * (Fbm(x * 0.03f, y * 0.02f, 3, 22) - 0.5f);
    // Only some of the falls stand out; between them the cloth lies flatter.
    const float fall = std::sin((x + warp) * 0.21f) * Smoothstep(0.35f, 0.7f, Fbm(x * 0.04f + 3, y * 0.015f, 2, 23));
    const float drag = std::sin((x * 0.5f + y * 0.85f * (x < 88 ? -1.0f : 1.0f) + warp) * 0.28f) * Smoothstep(240, 200, y);
    return 2.2f * fall * Smoothstep(196, 230, y) + 1.6f * drag;
}

// The green of the dress where the light catches it full on; bodice and sleeves share it.
const TRgb kDressLight = Rgb(72, 74, 42);

constexpr float kTorsoHalfWidth = 60;  // pixels either side of the middle, under the arms

// The arms inside their sleeves: each upper arm hangs from the shoulder to an elbow near the picture's
// edge, and the forearm comes in from there along the ledge to the hands.
struct TLimb {
    float Ax, Ay, Bx, By, Ra, Rb;  // from the upper end to the lower, radii in pixels
};

struct TArm {
    TLimb Upper, Fore;
};

const TArm kArms[] = {{{31, 182, 17, 266, 15.0f, 12.5f}, {17, 268, 55, 277, 12.5f, 9.5f}},
                      {{147, 184, 165, 266, 15.0f, 12.5f}, {165, 268, 148, 280, 12.5f, 9.5f}}};

// Distance from a point to a tapered capsule's surface (negative inside), with where along it (0..1)
// and which side of its axis (-1..1 across its width) the point lies.
float LimbDistance(const TLimb& l, float x, float y, float* along, float* across) {
    float t = 0;
    const float d = SegmentDistance(x, y, l.Ax, l.Ay, l.Bx, l.By, &t);
    const float r = Mix(l.Ra, l.Rb, t);
    const float len = std::hypot(l.Bx - l.Ax, l.By - l.Ay);
    const float side = (-(x - l.Ax) * (l.By - l.Ay) + (y - l.Ay) * (l.Bx - l.Ax)) / len;
    *along = t;
    *across = std::clamp(side / r, -1.0f, 1.0f);
    return d - r;
}

TRgb SleeveColour(const TLimb& l, float t, float v, float x, float y) {
    // A cylinder lit from the window: the normal turns across the sleeve from one side to the other.
    const float len = std::hypot(l.Bx - l.Ax, l.By - l.Ay);
    const float px = -(l.By - l.Ay) / len, py = (l.Bx - l.Ax) / len;
    const float nz = std::sqrt(std::max(0.0f, 1 - v * v));
    const float lit = Clamp01(Dot(Normalize({px * v, py * v, nz + 0.05f}), kLight));
    // Cloth creases where the arm bends, across the sleeve, drawn by slow noise.
    const float crease = std::sin(t * 22 + 5 * Fbm(x * 0.07f, y * 0.07f, 3, 32) + v * 1.5f);
    // The arm away from the window lies in the figure's own half-shadow.
    const float window = 0.55f + 0.45f * Smoothstep(170, 20, x);
    const float s = Clamp01((0.05f + 0.85f * lit + 0.1f * crease * nz) * window);
    return Mix(Rgb(12, 14, 8), kDressLight, s * s * (3 - 2 * s));
}

}  // namespace

void PaintDress(TCanvas& c) {
    const float cx = 88;
    c.Paint(0, 145, kPortraitWidth, kPortraitHeight, TRegion::Dress, true, [&](float x, float y, TRgb& col) {
        const float dx = x - cx;
        // The bodice ends at the upper arms; beyond them the wall shows.
        const float a = SoftInside(y - ShoulderY(dx), 0.7f) * (1 - SoftInside(NecklineY(dx) - y, 0.7f)) *
                        SoftInside(kTorsoHalfWidth - std::fabs(dx), 1.0f);
        if (a <= 0) return 0.0f;
        // A dark green bodice; light catches the sitter's right side and the fold ridges facing it.
        // The bust rounds forward under the bodice and takes the light on its upper, window side.
        const float bust = 0.3f * Gauss(dx + 20, y - 214, 17, 13) + 0.12f * Gauss(dx - 20, y - 216, 15, 12);
        const float light = Smoothstep(90, -40, dx) * 0.6f + 0.25f * Smoothstep(260, 200, y) + bust;
        const float e = 0.6f;
        const float fx = (DressFolds(x + e, y) - DressFolds(x - e, y)) / (2 * e);
        const float fy = (DressFolds(x, y + e) - DressFolds(x, y - e)) / (2 * e);
        const float facing = Clamp01(0.5f - 0.7f * fx - 0.4f * fy);
        TRgb base = Mix(Rgb(15, 17, 10), kDressLight, Clamp01(light * (0.25f + 1.3f * facing)));
        // The shoulders round over: darker at the top edge where they turn away.
        base = base * (0.72f + 0.28f * Smoothstep(0, 8, y - ShoulderY(dx)));
        // The body is round too: its sides turn away beside the arms.
        base = base * (1 - 0.45f * Smoothstep(28, kTorsoHalfWidth, std::fabs(dx)) * Smoothstep(175, 200, y));
        col = base;
        return a;
    });
    // A gauze chemise edge just inside the neckline, then an ochre braid along it.
    c.Paint(cx - 45, 168, cx + 45, 213, TRegion::Dress, false, [&](float x, float y, TRgb& col) {
        const float dx = x - cx;
        const float d = y - NecklineY(dx);  // > 0 below the neckline, on the dress
        if (y < ShoulderY(dx)) return 0.0f;
        const float gauze = Smoothstep(-3.5f, -1.5f, d) * (1 - Smoothstep(-0.3f, 0.3f, d));
        const float braid = Smoothstep(-0.2f, 0.5f, d) * (1 - Smoothstep(1.6f, 2.4f, d));
        const float pleats = 0.75f + 0.25f * std::sin(x * 2.1f);
        if (braid > 0.01f) {
            const float beads = 0.7f + 0.3f * std::sin(x * 1.6f + y * 0.6f);
            col = Rgb(128, 98, 54) * (beads * (0.7f + 0.3f * Smoothstep(60, -30, dx)));
            return braid;
        }
        col = Rgb(196, 186, 156) * (0.8f + 0.2f * Smoothstep(40, -30, dx));
        return 0.5f * gauze * pleats;
    });
}

// The neck and the bare chest as one surface, so the light runs on without a seam where they meet.
void PaintNeckAndChest(TCanvas& c, const THead& h) {
    const float cx = h.Cx + 1;
    const float base = 176 - kBodyLift;  // where the neck has spread into the chest
    c.Paint(cx - 70, 120, cx + 70, 240, TRegion::Skin, true, [&](float x, float y, TRgb& col) {
        const float dx = x - cx;
        const float neckW = 16.5f + 7.0f * Smoothstep(base - 22, base, y);
        const float neck = SoftInside(neckW - std::fabs(dx), 0.8f);
        const float chest = SoftInside(y - ShoulderY(dx) + 2, 0.8f) * SoftInside(14.5f + 34 * Smoothstep(base - 26, base + 6, y) - std::fabs(dx), 0.8f);
        const float a = std::max(neck, chest);
        if (a <= 0) return 0.0f;
        // Across the neck the light falls off like on a cylinder; lower down the chest opens out and
        // the same fall-off widens, blended by height so no step appears.
        const float spread = Smoothstep(base - 24, base + 14, y);
        const float halfW = Mix(neckW, 45.0f, spread);
        const float u = dx / halfW;
        float s = Mix(0.64f - 0.25f * u - 0.22f * u * u * u * u, 0.62f - 0.26f * u - 0.18f * u * u, spread);
        // The head's shadow on the neck follows the jaw, thrown down and away from the window: darkest
        // right under the chin, its edge soft, and the neck's lit side only half in it.
        const float shadowEdge = h.JawY(dx - 6) + 13 + 0.1f * dx;
        const float shadow = Smoothstep(shadowEdge + 4, shadowEdge - 4, y);
        s -= 0.4f * shadow * (1 - 0.35f * Smoothstep(0, 1, -dx / neckW)) + 0.08f * Smoothstep(h.ChinY() + 3, h.ChinY() - 2, y);
        // The hollow at the base of the throat and the collarbones running out from it.
        s -= 0.05f * Gauss(dx, y - (base - 3), 3.5f, 3.5f);
        const float side = dx < 0 ? -1.0f : 1.0f;
        const float bone = SegmentDistance(x, y, cx + side * 4, base - 2, cx + side * 30, base - 8);
        s += 0.045f * std::exp(-bone * bone / 5.0f) - 0.03f * std::exp(-std::pow(bone - 2.5f, 2.0f) / 2.0f) * (y > base - 6 ? 1.0f : 0.0f);
        // The bodice's edge stands off the skin a little and shades it just above the neckline.
        s -= 0.08f * Smoothstep(NecklineY(dx) - 5, NecklineY(dx), y);
        col = SkinRamp(Mix(s, ValuePlanes(s, 9), 0.3f));
        return a;
    });
}

// The body below the bust sinks into shadow behind the arms and hands, deepest just above the ledge.
void PaintLap(TCanvas& c) {
    c.Paint(0, 200, kPortraitWidth, kLedgeTop + 1, TRegion::Dress, false, [](float x, float y, TRgb& col) {
        const float dx = x - 90;
        const float sink = Smoothstep(222, kLedgeTop - 8, y + 0.004f * dx * dx) * (0.6f + 0.4f * Fbm(x * 0.05f, y * 0.05f, 3, 31));
        col = col * 0.4f;
        return 0.9f * sink;
    });
    // Each arm shades the bodice beside it, most on the side away from the window.
    c.Paint(0, 170, kPortraitWidth, kLedgeTop + 1, TRegion::Dress, false, [](float x, float y, TRgb& col) {
        float shade = 0;
        for (const TArm& arm : kArms) {
            float t = 0, v = 0;
            const float d = LimbDistance(arm.Upper, x, y, &t, &v);
            if (d > 0) shade = std::max(shade, std::exp(-d * d / 40.0f) * Smoothstep(0.0f, 0.4f, t));
        }
        col = col * 0.5f;
        return 0.7f * shade;
    });
}

void PaintLedge(TCanvas& c) {
    c.Paint(0, kLedgeTop - 1, kPortraitWidth, kPortraitHeight, TRegion::Background, true, [](float x, float y, TRgb& col) {
        // The ledge: a lit top and a front face turned away from the window, dark at its lower edge.
        const float top = Smoothstep(kLedgeTop - 0.7f, kLedgeTop + 0.7f, y);
        const float grain = Fbm(x * 0.09f, y * 0.35f, 4, 14);
        const float across = Smoothstep(200, -20, x);  // nearer the window on the left
        TRgb stone = Mix(Rgb(74, 62, 42), Rgb(128, 108, 76), 0.25f + 0.55f * across) * (0.85f + 0.3f * grain);
        // The front edge is rounded: a thin highlight, then the face in shadow.
        const float lip = Gauss(0, y - (kLedgeFront - 0.8f), 1, 0.9f);
        const float front = Smoothstep(kLedgeFront - 0.5f, kLedgeFront + 1.0f, y);
        stone = Mix(stone, Mix(Rgb(40, 33, 22), Rgb(62, 52, 36), across) * (0.85f + 0.3f * grain), front);
        stone = stone + Rgb(30, 26, 18) * (0.5f * lip * across);
        stone = stone * (1 - 0.3f * Smoothstep(kLedgeFront + 2, 304, y));
        col = stone;
        return top;
    });
}

void PaintArms(TCanvas& c) {
    for (const TArm& arm : kArms) {
        for (const TLimb* l : {&arm.Upper, &arm.Fore}) {
            const bool fore = l == &arm.Fore;
            c.Paint(std::min(l->Ax, l->Bx) - 16, std::min(l->Ay, l->By) - 16, std::max(l->Ax, l->Bx) + 16,
                    std::max(l->Ay, l->By) + 16, TRegion::Dress, true, [&](float x, float y, TRgb& col) {
                        float t = 0, v = 0;
                        const float d = LimbDistance(*l, x, y, &t, &v);
                        const float a = SoftInside(-d, 0.9f);
                        if (a <= 0) return 0.0f;
                        TRgb cloth = SleeveColour(*l, t, v, x, y);
                        // A linen cuff frill at the wrist.
                        if (fore) {
                            const float len = std::hypot(l->Bx - l->Ax, l->By - l->Ay);
                            const float cuff = Smoothstep(len - 6, len - 4.5f, t * len);
                            const float pleat = 0.85f + 0.15f * std::sin(v * 9 + t * len * 0.8f);
                            const TRgb linen = Rgb(168, 156, 126) * (pleat * (0.45f + 0.55f * Clamp01(0.6f - 0.7f * v)));
                            cloth = Mix(cloth, linen, cuff);
                        }
                        col = cloth;
                        return a;
                    });
        }
    }
    // The forearms and hands throw their shadows down on the ledge, away from the window.
    c.Paint(0, kLedgeTop, kPortraitWidth, kPortraitHeight, TRegion::Background, false, [](float x, float y, TRgb& col) {
        float shade = 0;
        for (const TArm& arm : kArms) {
            float t = 0, v = 0;
            const float d = LimbDistance(arm.Fore, x - 3, y - 6, &t, &v);
            shade = std::max(shade, SoftInside(-d, 3.0f));
        }
        col = col * 0.4f;
        return 0.75f * shade * Smoothstep(kLedgeTop - 1, kLedgeTop + 2, y);
    });
}

}  // namespace art::portrait
