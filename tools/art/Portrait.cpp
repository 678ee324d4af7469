// Paints the portrait: a dark landscape, the dress, folded hands and a head modelled as a lit height field.
//
// Sections: shared geometry and light · background · body (neck, chest, dress, sleeves) · hands ·
// hair · face (height field, eyes, brows, mouth, moustache) · brushwork · varnish and craquelure ·
// the smile frame cut.
#include "tools/art/Portrait.h"

#include "tools/art/Random.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace art {

namespace {

constexpr int kSuper = 3;  // canvas pixels per picture pixel while painting
constexpr float kPi = std::numbers::pi_v<float>;

// ---- Shared geometry and light ------------------------------------------------------------------

struct TVec3 {
    float X, Y, Z;
};
TVec3 Normalize(TVec3 v) {
    const float n = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return {v.X / n, v.Y / n, v.Z / n};
}
float Dot(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// Light falls from the upper left and a little from the front, as from a high window.
const TVec3 kLight = Normalize({-0.75f, -0.45f, 0.48f});
const TVec3 kHalf = Normalize({kLight.X, kLight.Y, kLight.Z + 1.0f});

// The skin's colour for a lightness from 0 (deep shadow) to 1 (full light). The half-tones lean to a
// grey green, as over an old green underpainting.
TRgb SkinRamp(float s) {
    static const TRgb stops[] = {Rgb(46, 38, 32),    Rgb(84, 72, 60),    Rgb(134, 110, 88),
                                 Rgb(182, 146, 114), Rgb(212, 178, 144), Rgb(234, 208, 176)};
    s = Clamp01(s) * 5.0f;
    const int i = std::min(4, static_cast<int>(s));
    return Mix(stops[i], stops[i + 1], s - static_cast<float>(i));
}

// A painter models a face in a handful of value steps rather than a smooth gradient: this pulls a
// lightness towards the nearest of `steps` planes, with a soft shoulder between them.
float ValuePlanes(float s, float steps) {
    const float k = s * steps, f = std::floor(k);
    return (f + Smoothstep(0.3f, 0.7f, k - f)) / steps;
}

// Lightness of a surface point from its height field's slopes (in picture pixels).
float Lambert(float hx, float hy, float* specular = nullptr) {
    const TVec3 n = Normalize({-hx, -hy, 1.0f});
    const float d = Dot(n, kLight);
    if (specular) *specular = std::pow(std::max(0.0f, Dot(n, kHalf)), 28.0f);
    return Clamp01(0.18f + 0.86f * d);
}

float SoftInside(float distanceInside, float softness) { return Smoothstep(-softness, softness, distanceInside); }

// Distance from p to the segment a-b, and where along it (0..1) the nearest point lies.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by, float* along = nullptr) {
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

// ---- Background: a plain wall in a dim room, and the stone ledge the sitter's hands rest on ----

// The top of the ledge and where its front face begins, in picture pixels.
constexpr float kLedgeTop = 283;
constexpr float kLedgeFront = 295;

void PaintBackground(TCanvas& c) {
    c.Paint(0, 0, kPortraitWidth, kPortraitHeight, TRegion::Background, true, [](float x, float y, TRgb& col) {
        // The window's light falls on the wall behind the sitter from the upper left and dies away to the
        // right and towards the floor, so the lit side of the head stands against dark and the shadow side
        // against the light.
        const float lx = (x - 150) / 110, ly = (y - 70) / 150;
        const float pool = std::exp(-(lx * lx + ly * ly));
        TRgb wall = Mix(Rgb(20, 18, 12), Rgb(84, 72, 46), pool);
        // Old plaster under thin scumbles: slow, soft patches, a little warmer where they thicken.
        const float patch = Fbm(x * 0.03f, y * 0.025f, 4, 11);
        wall = wall * TRgb{0.84f + 0.32f * patch, 0.86f + 0.28f * patch, 0.88f + 0.2f * patch};
        // The figure throws a broad, soft shadow on the wall to its right.
        const float shadow = std::exp(-std::pow((x - 150) / 34, 2.0f)) * Smoothstep(60, 150, y);
        wall = wall * (1 - 0.35f * shadow);
        col = wall;
        // Darken the corners like an old canvas seen in a dim room.
        const float ex = (x - 98) / 115, ey = (y - 140) / 175;
        col = col * (1 - 0.5f * Smoothstep(0.55f, 1.2f, std::sqrt(ex * ex + ey * ey)));
        return 1.0f;
    });
}

// ---- Body: neck, chest, dress and sleeves -------------------------------------------------------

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

// ---- Hands: two relaxed hands, one lying over the other ------------------------------------------

struct TBone {
    float Ax, Ay, Bx, By, Ra, Rb;  // a tapered capsule: end points and radii in pixels
};
struct TPalm {
    float X, Y, Rx, Ry, Angle;
};
struct THand {
    TPalm Palm;
    std::vector<TBone> Bones;
};

// Height and coverage of a hand at a point: the union of its rounded parts. Each finger segment swells
// a little at its root, so knuckles and the joints of the fingers read as bumps rather than a smooth tube.
// A max that rounds off the crease where two forms meet, so fingers lying side by side read as one soft
// mass with shallow grooves rather than separate tubes.
float SmoothMax(float a, float b, float k) {
    const float t = Clamp01(0.5f + 0.5f * (a - b) / k);
    return Mix(b, a, t) + k * t * (1 - t);
}

float HandHeight(const THand& hand, float x, float y, float* cover) {
    float best = -1, cov = 0;
    {
        const TPalm& p = hand.Palm;
        const float c = std::cos(p.Angle), s = std::sin(p.Angle);
        const float qx = ((x - p.X) * c + (y - p.Y) * s) / p.Rx, qy = (-(x - p.X) * s + (y - p.Y) * c) / p.Ry;
        const float r = std::sqrt(qx * qx + qy * qy);
        cov = std::max(cov, Smoothstep(1.0f + 0.9f / p.Ry, 1.0f - 0.9f / p.Ry, r));
        // The back of the hand is a low dome, flatter on top than a half ellipsoid.
        if (r < 1) best = SmoothMax(best, 4.0f + 4.6f * std::pow(1 - r * r, 0.35f), 1.5f);
    }
    for (std::size_t i = 0; i < hand.Bones.size(); ++i) {
        const TBone& b = hand.Bones[i];
        float t = 0;
        const float d = SegmentDistance(x, y, b.Ax, b.Ay, b.Bx, b.By, &t);
        // Only the slim finger and thumb segments have joints worth showing; the wrists stay smooth.
        const float joint = b.Ra < 4 ? std::exp(-t * t / 0.03f) : 0.0f;
        const float r = Mix(b.Ra, b.Rb, t) * (1 + 0.04f * joint);
        cov = std::max(cov, Smoothstep(r + 0.8f, r - 0.6f, d));
        // The wrist is a broad, low form that flows into the back of the hand without a ridge.
        // Fingers lying together are rounded enough for light to run along their tops, with shallow clefts.
        // The thumb (after the four fingers) lies along the hand's edge, standing clear of the back of the hand.
        const float thumb = i >= 8 ? 1.6f : 0.0f;
        const float rise = b.Ra < 4 ? 6.1f + thumb + (0.75f + 0.3f * thumb) * std::sqrt(std::max(0.0f, r * r - d * d)) + 0.1f * joint
                                    : 3.4f + 0.7f * std::sqrt(std::max(0.0f, r * r - d * d));
        if (d < r) best = SmoothMax(best, rise, 1.1f);
    }
    // The knuckles stand up in a row where the fingers leave the back of the hand, and the tendons fan
    // out to them from the wrist under the skin.
    const TBone& wrist = hand.Bones.back();
    for (std::size_t k = 0; k + 1 < hand.Bones.size() && k < 8; k += 2) {
        const TBone& b = hand.Bones[k];
        float t = 0;
        const float td = SegmentDistance(x, y, wrist.Bx, wrist.By, b.Ax, b.Ay, &t);
        if (best > 7.0f) best += 0.45f * std::exp(-td * td / 0.9f) * Smoothstep(0.1f, 0.6f, t);
        const float d = std::hypot(x - b.Ax, y - b.Ay) / (1.3f * b.Ra);
        if (d < 1) best = SmoothMax(best, 7.8f + 0.8f * std::sqrt(1 - d * d), 1.2f);
    }
    *cover = cov;
    return std::max(best, 3.5f);
}

void PaintHand(TCanvas& c, const THand& hand, float x0, float y0, float x1, float y1) {
    c.Paint(x0, y0, x1, y1, TRegion::Hands, true, [&](float x, float y, TRgb& col) {
        float cover = 0, dummy = 0;
        const float e = 0.4f;
        const float z = HandHeight(hand, x, y, &cover);
        if (cover <= 0) return 0.0f;
        const float hx = (HandHeight(hand, x + e, y, &dummy) - HandHeight(hand, x - e, y, &dummy)) / (2 * e);
        const float hy = (HandHeight(hand, x, y + e, &dummy) - HandHeight(hand, x, y - e, &dummy)) / (2 * e);
        float spec = 0;
        const float s = Lambert(std::clamp(hx, -3.0f, 3.0f), std::clamp(hy, -3.0f, 3.0f), &spec);
        // Where a finger dips below its neighbours (the clefts between fingers, under an overlapping one)
        // little light reaches: compare the height with its surroundings.
        float around = 0;
        for (int k = 0; k < 8; ++k) {
            const float ang = k * kPi / 4;
            around += HandHeight(hand, x + 1.6f * std::cos(ang), y + 1.6f * std::sin(ang), &dummy);
        }
        const float cavity = Clamp01((around / 8 - z) / 3.0f);
        // The top planes catch the window light; the sides turn away into a warm half-shadow, and the
        // undersides pick up light thrown back from the warm sleeves and the lap.
        // The hand further from the window lies in the figure's half-shadow.
        const float lit = Clamp01((-0.12f + 0.9f * s - 0.14f * cavity) * Mix(0.72f, 1.0f, Smoothstep(150, 80, x)));
        TRgb skin = SkinRamp(Mix(lit, ValuePlanes(lit, 6), 0.15f));
        skin = skin + Rgb(14, 4, 0) * (4 * lit * (1 - lit));
        const TVec3 n = Normalize({-hx, -hy, 1.0f});
        const float reflected = Clamp01(n.Y * 1.4f) * Smoothstep(0.6f, 0.25f, lit);
        skin = skin + Rgb(46, 20, 6) * (0.7f * reflected);
        // Knuckles and finger tips are a little rosier than the back of the hand.
        skin = Mix(skin, Rgb(170, 96, 70) * (0.5f + 0.6f * lit), 0.3f * Clamp01(cavity * 3) * (1 - 0.5f * cavity));
        skin = skin + Rgb(26, 24, 20) * (0.3f * spec);
        // Pale, slightly pink nails at the finger and thumb tips, catching a little light.
        float nail = 0;
        for (std::size_t k = 1; k < hand.Bones.size() && k < 10; k += 2) {
            const TBone& b = hand.Bones[k];
            if (b.Ra >= 4) continue;
            const float len = std::hypot(b.Bx - b.Ax, b.By - b.Ay);
            const float ux = (b.Bx - b.Ax) / len, uy = (b.By - b.Ay) / len;
            const float nx = b.Bx - ux * 1.1f * b.Rb, ny = b.By - uy * 1.1f * b.Rb;
            const float along = (x - nx) * ux + (y - ny) * uy, across = -(x - nx) * uy + (y - ny) * ux;
            nail = std::max(nail, Gauss(along, across, 0.95f * b.Rb, 0.6f * b.Rb));
        }
        skin = Mix(skin, Rgb(222, 178, 160) * (0.55f + 0.5f * lit), 0.45f * nail);
        // At the silhouette the form turns away and the colour sinks into the surrounding dark, so the
        // edge is lost rather than drawn.
        col = Mix(skin * 0.8f, skin, Smoothstep(0.2f, 0.9f, cover));
        return cover;
    });
}

// A soft shadow of a hand cast down and to the right, blurred by sampling its coverage over a small disc.
float HandShadow(const THand& hand, float x, float y, float ox, float oy, float blur) {
    float sum = 0;
    int n = 0;
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            if (i * i + j * j > 5) continue;
            float cover = 0;
            HandHeight(hand, x - ox + blur * 0.5f * i, y - oy + blur * 0.5f * j, &cover);
            sum += cover;
            ++n;
        }
    return sum / static_cast<float>(n);
}

THand Moved(THand hand, float dx, float dy) {
    hand.Palm.X += dx;
    hand.Palm.Y += dy;
    for (TBone& b : hand.Bones) {
        b.Ax += dx;
        b.Bx += dx;
        b.Ay += dy;
        b.By += dy;
    }
    return hand;
}

// The hand grown by `k` about (cx, cy), with its fingers fanned a little apart about their knuckles so
// they do not lie side by side like a row of tubes. The first eight bones are four fingers of two
// segments each.
THand Shaped(THand hand, float cx, float cy, float k, float fan) {
    auto grow = [&](float& x, float& y) {
        x = cx + (x - cx) * k;
        y = cy + (y - cy) * k;
    };
    grow(hand.Palm.X, hand.Palm.Y);
    hand.Palm.Rx *= k;
    hand.Palm.Ry *= k;
    for (TBone& b : hand.Bones) {
        grow(b.Ax, b.Ay);
        grow(b.Bx, b.By);
        b.Ra *= k;
        b.Rb *= k;
    }
    for (int finger = 0; finger < 4 && 2 * finger + 1 < static_cast<int>(hand.Bones.size()); ++finger) {
        const float ang = fan * (static_cast<float>(finger) - 1.5f);
        const float c = std::cos(ang), s = std::sin(ang);
        const float ox = hand.Bones[2 * finger].Ax, oy = hand.Bones[2 * finger].Ay;
        auto turn = [&](float& x, float& y) {
            const float rx = x - ox, ry = y - oy;
            x = ox + rx * c - ry * s;
            y = oy + rx * s + ry * c;
        };
        for (int seg = 0; seg < 2; ++seg) {
            TBone& b = hand.Bones[2 * finger + seg];
            turn(b.Ax, b.Ay);
            turn(b.Bx, b.By);
        }
    }
    return hand;
}

void PaintHands(TCanvas& c) {
    // The sitter's left hand lies underneath, reaching in from the right, fingers to the left. They lie
    // close together and slip under the other hand, the middle one longest, so only the little finger's
    // tip shows below it.
    const THand underSmall = Moved({{125, 277, 14, 9.5f, -0.12f},
                      {{112, 267, 100, 268.5f, 2.7f, 2.5f}, {100, 268.5f, 94.5f, 272, 2.5f, 2.1f},
                       {112, 271.5f, 98.5f, 273.5f, 2.8f, 2.6f}, {98.5f, 273.5f, 93, 277.5f, 2.6f, 2.2f},
                       {112, 276, 100, 278, 2.7f, 2.5f}, {100, 278, 95.5f, 281.5f, 2.5f, 2.1f},
                       {112.5f, 280, 104, 282, 2.4f, 2.2f}, {104, 282, 100.5f, 284.5f, 2.2f, 1.8f},
                       {129, 270, 119, 266.5f, 3.2f, 2.6f}, {140, 272, 126, 277, 7.5f, 7.0f}}}, 4, 10);
    const THand under = Shaped(underSmall, 118, 283, 1.14f, -0.05f);
    // The right hand rests over it, reaching in from the left, fingers drooping over the other's back.
    const THand overSmall = Moved({{80, 268, 14.5f, 9.5f, 0.1f},
                     {{91, 261.5f, 104, 263, 2.8f, 2.6f}, {104, 263, 110.5f, 267.5f, 2.6f, 2.2f},
                      {92.5f, 266, 106, 268, 2.9f, 2.7f}, {106, 268, 112.5f, 273.5f, 2.7f, 2.3f},
                      {92, 270.5f, 104, 273, 2.8f, 2.6f}, {104, 273, 109.5f, 278, 2.6f, 2.2f},
                      {90, 275, 99.5f, 277.5f, 2.5f, 2.3f}, {99.5f, 277.5f, 103.5f, 281, 2.3f, 1.9f},
                      {72, 262, 84, 258.5f, 3.3f, 2.8f}, {84, 258.5f, 92.5f, 258.5f, 2.8f, 2.4f},
                      {60, 267, 72, 268, 7.5f, 7.5f}}}, -4, 10);
    const THand over = Shaped(overSmall, 88, 276, 1.14f, 0.07f);
    // Both hands throw a soft shadow on the dress below them.
    c.Paint(48, 255, 160, kPortraitHeight, TRegion::Dress, false, [&](float x, float y, TRgb& col) {
        const float a = std::max(HandShadow(under, x, y, 2.5f, 3.5f, 3.0f), HandShadow(over, x, y, 2.5f, 3.5f, 3.0f));
        col = col * 0.45f;
        return 0.7f * a;
    });
    PaintHand(c, under, 88, 260, 152, kPortraitHeight);
    // The upper hand's shadow on the lower one, softer and warmer than on the cloth.
    c.Paint(60, 255, 125, kPortraitHeight, TRegion::Hands, false, [&](float x, float y, TRgb& col) {
        col = col * TRgb{0.55f, 0.45f, 0.4f};
        return 0.6f * HandShadow(over, x, y, 1.8f, 2.4f, 2.0f);
    });
    PaintHand(c, over, 50, 255, 120, kPortraitHeight);
}

// ---- Hair: parted on one side, combed round the head with volume, gathered low behind the neck ------

// The hair lies along ellipses round the middle of the head, as if combed from the parting over the crown
// and down the sides; these are the ellipses' centre and proportions.
constexpr float kHairCy = 95;
constexpr float kHairRx = 45, kHairRy = 60;

float PartingX(const THead& h) { return h.Cx - 12; }

// Where the hair meets the forehead at x. On the small side of the parting the hair lies back from the
// rounded line where it grows; on the large side it sweeps across the forehead in one lock whose edge
// curves down over the far temple. Single hairs come forward, so it is not a clean curve.
float Hairline(const THead& h, float x) {
    const float px = PartingX(h);
    const float grows = 52 + 11 * std::pow(std::fabs(x - h.Cx + 2) / 28, 2.2f);
    const float t = std::max(0.0f, x - px) / 40;
    const float lock = 52 + 1.8f + 22 * std::pow(std::min(t, 1.4f), 1.4f);
    return std::max(grows, Mix(grows, lock, Smoothstep(0, 0.15f, t))) + 1.6f * (ValueNoise(x * 0.45f, 3, 92) - 0.5f);
}

// Half the hair's width at height y: a round crown, a little fuller over the ears, drawn in towards the
// nape where it is gathered.
float HairHalfWidth(float y) {
    if (y < kHairCy) {
        const float v = (y - kHairCy) / kHairRy;
        return v <= -1 ? 0.0f : kHairRx * std::sqrt(1 - v * v);
    }
    return (kHairRx + 3.5f * Gauss(0, y - 104, 1, 16)) * (1 - 0.4f * Smoothstep(110, 154, y));
}

// Whether (x, y) lies in the whole mass of hair, behind or in front of the face.
float HairMass(const THead& h, float x, float y) {
    const float dx = x - h.Cx - 1;
    // A few loose hairs break the outline.
    const float fuzz = 1.6f * (ValueNoise(y * 0.5f, dx < 0 ? 1.0f : 7.0f, 91) - 0.5f) + 0.8f * (ValueNoise(x * 0.6f, 2, 94) - 0.5f);
    const float bottom = 156 + 4 * (ValueNoise(dx * 0.3f, 5, 93) - 0.5f);
    return SoftInside(HairHalfWidth(y) + fuzz - std::fabs(dx), 1.7f) * SoftInside(bottom - y, 2.5f);
}

// Where a point lies among the combed ellipses (1 at the outline) and how far round them (radians).
// Over the forehead the strands bend to run along the hairline, so the swept lock follows its own edge.
void HairCoordinates(const THead& h, float x, float y, float* r, float* phi) {
    const float ex = (x - h.Cx - 1) / kHairRx, ey = (y - kHairCy) / kHairRy;
    const float round = std::sqrt(ex * ex + ey * ey);
    const float above = Hairline(h, x) - y;
    const float alongLine = 0.78f - above / 70;
    const float bend = Smoothstep(26, 6, above) * Smoothstep(-6, 2, above) * Smoothstep(h.Cx - 36, h.Cx - 20, x) *
                       Smoothstep(h.Cx + 40, h.Cx + 26, x);
    *r = Mix(round, alongLine, bend);
    *phi = std::atan2(ex, -ey);
}

TRgb HairColour(const THead& h, float x, float y) {
    float r = 0, phi = 0;
    HairCoordinates(h, x, y, &r, &phi);
    const float dx = x - h.Cx - 1;
    // Strands run along the ellipses, so their texture is fine across them and long along them; locks
    // gather strands into soft ropes with darker clefts between.
    const float wave = 0.04f * std::sin(phi * 5 + 1.3f);
    const float q = r + wave;
    const float fine = 0.6f * ValueNoise(q * 34, phi * 2.5f, 41) + 0.4f * ValueNoise(q * 70, phi * 5, 42);
    const float lock = 0.5f + 0.5f * std::sin(q * 38 + 3 * ValueNoise(phi * 3, q * 8, 43));
    // The volume as a rounded form lit from the window: the crown and the near side take the light,
    // the far side and the underside at the nape fall into shadow.
    const float nx = std::clamp(dx / 49, -1.0f, 1.0f), ny = std::clamp((y - 92) / 66, -1.0f, 1.0f);
    const float nz = std::sqrt(std::max(0.04f, 1 - nx * nx - ny * ny));
    const TVec3 n = Normalize({nx, ny, nz});
    const float light = Clamp01(0.12f + 0.9f * Dot(n, kLight));
    const float body = light * (0.62f + 0.38f * lock) * (0.7f + 0.45f * fine);
    TRgb col = Mix(Rgb(22, 15, 10), Rgb(112, 78, 46), Clamp01(body));
    // Low down the hair turns under and back towards the nape, out of the light.
    col = col * (1 - 0.45f * Smoothstep(118, 154, y));
    // A broad sheen on the crown towards the light, broken by the strands.
    const float sheen = std::pow(std::max(0.0f, Dot(n, kHalf)), 5.0f) * Smoothstep(0.3f, 0.9f, fine * 0.5f + lock * 0.6f);
    return col + Rgb(100, 78, 52) * (0.95f * sheen);
}

// The parting: a thin line of scalp light running back from the hairline, shaded by the hair on either
// side. It is drawn over the brushwork, whose strokes run across the crown and would smear it.
void PaintParting(TCanvas& c, const THead& h) {
    const float px = PartingX(h);
    c.Paint(px - 6, 34, px + 6, 58, TRegion::Hair, false, [&](float x, float y, TRgb& col) {
        const float across = x - px - 0.08f * (y - 50);
        // It runs back over the crown and out of sight, narrowing as it goes.
        const float along = Smoothstep(38, 46, y) * Smoothstep(54, 49, y);
        const float line = Gauss(across, 0, Mix(0.4f, 0.75f, Smoothstep(40, 52, y)), 1) * along;
        const float beside = Gauss(across, 0, 2.4f, 1) * along;
        col = Mix(col * (1 - 0.3f * beside), Rgb(150, 112, 84), 0.45f * line);
        return beside;
    });
}

void PaintHairBack(TCanvas& c, const THead& h) {
    c.Paint(h.Cx - 55, 28, h.Cx + 57, 165, TRegion::Hair, true, [&](float x, float y, TRgb& col) {
        const float a = HairMass(h, x, y);
        if (a <= 0) return 0.0f;
        // Hair seen behind the neck and under the jaw lies in deep shadow.
        col = HairColour(h, x, y) * (1 - 0.6f * Smoothstep(30, 14, std::fabs(x - h.Cx)) * Smoothstep(118, 140, y));
        return a;
    });
}

// Hair in front of the face: the crown down to the hairline, and the sides over the temples and ears.
void PaintHairFront(TCanvas& c, const THead& h) {
    c.Paint(h.Cx - 55, 28, h.Cx + 57, 165, TRegion::Hair, true, [&](float x, float y, TRgb& col) {
        const float mass = HairMass(h, x, y);
        if (mass <= 0) return 0.0f;
        const float dx = x - h.Cx, adx = std::fabs(dx);
        const float hairline = Hairline(h, x);
        // Below the jaw the hair is gathered behind the neck and never in front of it.
        // Down the cheeks it falls in locks that come a little further over the face in some places than
        // in others, so the face's outline is never one clean curve.
        const float locks = 4.0f * ValueNoise(y * 0.09f, dx < 0 ? 13.0f : 17.0f, 97) * Smoothstep(62, 74, y) * Smoothstep(128, 112, y);
        const float inner = std::max(h.HalfWidthAt(y) - 3.0f - locks, y > 120 ? 19.0f : 0.0f) + 1.2f * (ValueNoise(y * 0.5f, dx < 0 ? 3.0f : 9.0f, 95) - 0.5f);
        // Over the forehead the hair thins out into single strands before the skin shows, so the
        // hairline is a soft band rather than an edge.
        const float wisps = 0.35f + 0.65f * ValueNoise(x * 1.1f, y * 0.25f, 96);
        const float overForehead = SoftInside(hairline - y, 1.2f) + 0.6f * wisps * SoftInside(hairline + 2.5f - y, 1.5f) * (1 - SoftInside(hairline - y, 1.2f));
        const float overSide = SoftInside(adx - inner, 1.8f) * Smoothstep(46, 56, y);
        const float a = mass * std::max(overForehead, overSide);
        if (a <= 0) return 0.0f;
        col = HairColour(h, x, y);
        return a;
    });
}

// ---- Face ------------------------------------------------------------------------------------------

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

void PaintHead(TCanvas& c, const THead& h, bool moustache) {
    PaintFace(c, h);
    PaintEyes(c, h);
    PaintNostrils(c, h);
    PaintMouth(c, h);
    if (moustache) PaintMoustache(c, h);
    PaintHairFront(c, h);
}

// ---- Brushwork -------------------------------------------------------------------------------------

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

// ---- Varnish and craquelure --------------------------------------------------------------------

// Distance to the nearest crack of a cell network about 8 pixels across.
float CrackDistance(float x, float y) {
    const float cell = 8;
    const float gx = x / cell, gy = y / cell;
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    float d1 = 1e9f, d2 = 1e9f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const float fx = ix + i + 0.15f + 0.7f * Hash2(ix + i, iy + j, 61);
            const float fy = iy + j + 0.15f + 0.7f * Hash2(ix + i, iy + j, 62);
            const float d = std::hypot(gx - fx, gy - fy);
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    return (d2 - d1) * 0.5f * cell;
}

void AgeTheSurface(TCanvas& c) {
    for (int py = 0; py < c.Height(); ++py)
        for (int px = 0; px < c.Width(); ++px) {
            const float x = (px + 0.5f) / c.Scale(), y = (py + 0.5f) / c.Scale();
            TRgb col = c.At(px, py);
            // A warm, slightly yellowed varnish pulls the colours together.
            const float l = Luma(col);
            col = Mix(col, TRgb{l, l, l}, 0.12f);
            col = col * TRgb{1.02f, 0.98f, 0.84f};
            // Glazes never lie perfectly even: warm and cool patches drift across the whole picture.
            const float glaze = Fbm(x * 0.02f, y * 0.02f, 3, 64) - 0.5f;
            col = col * TRgb{1 + 0.08f * glaze, 1 + 0.03f * glaze, 1 - 0.06f * glaze};
            // Fine cracks, stronger in some patches than others.
            const float strength = Smoothstep(0.35f, 0.75f, Fbm(x * 0.03f, y * 0.03f, 3, 63));
            const float crack = Smoothstep(0.3f, 0.0f, CrackDistance(x, y)) * strength;
            col = col * (1 - 0.09f * crack);
            // Grain of the canvas under the paint.
            const float weave = 0.5f * (std::sin(x * 2.6f) * std::sin(y * 2.6f));
            col = col * (1 + 0.018f * weave);
            c.At(px, py) = col;
        }
}

void AddNoise(TCanvas& c) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float n = (Hash2(x, y, 71) - 0.5f) * 0.022f;
            TRgb& p = c.At(x, y);
            p = p + TRgb{n, n, n * 0.8f};
        }
}

}  // namespace

TCanvas PaintPortraitFine(const TPose& pose) {
    const THead head(pose.Laugh);
    TCanvas c(kPortraitWidth * kSuper, kPortraitHeight * kSuper, static_cast<float>(kSuper), Rgb(0, 0, 0));
    PaintBackground(c);
    PaintHairBack(c, head);
    PaintNeckAndChest(c, head);
    PaintDress(c);
    PaintLap(c);
    PaintLedge(c);
    PaintArms(c);
    PaintHands(c);
    PaintHead(c, head, pose.Moustache);
    Brushwork(c, head);
    PaintParting(c, head);
    AgeTheSurface(c);
    return c;
}

TCanvas ToPicture(const TCanvas& fine) {
    TCanvas out = Downsample(fine, kSuper);
    AddNoise(out);
    return out;
}

TCanvas PaintPortrait(const TPose& pose) { return ToPicture(PaintPortraitFine(pose)); }

TCanvas CutSmileFrame(const TCanvas& calm, const TCanvas& laughing) {
    TCanvas frame(kFaceWidth, kFaceHeight, 1, TRgb{});
    for (int y = 0; y < kFaceHeight; ++y)
        for (int x = 0; x < kFaceWidth; ++x) {
            // Exactly the calm portrait within 6 pixels of the edge, the laughing head from 13 inwards.
            const int inset = std::min({x, y, kFaceWidth - 1 - x, kFaceHeight - 1 - y});
            const float m = Smoothstep(6, 13, static_cast<float>(inset));
            const TRgb a = calm.At(kFaceLeft + x, kFaceTop + y), b = laughing.At(kFaceLeft + x, kFaceTop + y);
            frame.At(x, y) = m <= 0 ? a : Mix(a, b, m);
        }
    return frame;
}

}  // namespace art
