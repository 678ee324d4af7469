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
const TVec3 kLight = Normalize({-0.55f, -0.55f, 0.63f});
const TVec3 kHalf = Normalize({kLight.X, kLight.Y, kLight.Z + 1.0f});

// The skin's colour for a lightness from 0 (deep shadow) to 1 (full light). The half-tones lean to a
// grey green, as over an old green underpainting.
TRgb SkinRamp(float s) {
    static const TRgb stops[] = {Rgb(50, 38, 28),    Rgb(92, 76, 56),    Rgb(138, 110, 82),
                                 Rgb(180, 144, 110), Rgb(208, 174, 138), Rgb(228, 200, 164)};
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
    return Clamp01(0.24f + 0.8f * d);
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
    float MouthY = 127, MouthHalfW = 11.5f, CornerLift = 0.6f, Open = 0;
    float BrowRaise = 0;

    explicit THead(float laugh) : L(laugh) {
        HalfDown = 52 + 5.5f * L;
        EyeY = 91 - 0.6f * L;
        MouthY = 127 + 3.2f * L;
        MouthHalfW = 11.5f + 11.0f * std::pow(L, 0.8f);
        CornerLift = 0.6f + 5.0f * L;
        Open = 18.0f * std::pow(L, 1.15f);
        BrowRaise = 3.2f * L;
    }
    float V(float y) const { return y < Cy ? (y - Cy) / HalfUp : (y - Cy) / HalfDown; }
    float ChinY() const { return Cy + HalfDown; }
    // Half the face's width at height y, 0 outside it: an egg narrowing to the chin, cheeks swelling as
    // she laughs.
    float HalfWidthAt(float y) const {
        const float v = V(y);
        if (v <= -1 || v >= 1) return 0;
        const float bulge = 6.0f * L * std::exp(-std::pow((v - 0.36f) / 0.3f, 2.0f));
        // Below the cheekbones a squarer curve keeps the jaw full and rounds the chin off instead of
        // letting it come to a point.
        const float round = v > 0 ? std::pow(1 - std::pow(v, 2.4f), 0.45f) : std::sqrt(1 - v * v);
        return HalfW * (1 + 0.11f * L) * round * (1 - 0.05f * v) + bulge * std::sqrt(1 - v * v);
    }
    // The line between the lips at x (relative to the mouth's centre), and the edges of the opening.
    float MouthT(float x) const { return (x - Cx) / MouthHalfW; }
    float LipLine(float t) const { return MouthY - CornerLift * t * t + 0.35f * std::exp(-t * t / 0.02f) * (1 - L); }
    float OpeningTop(float t) const { return LipLine(t) - 0.3f * Open * std::pow(std::max(0.0f, 1 - t * t), 0.55f); }
    float OpeningBottom(float t) const { return LipLine(t) + 0.7f * Open * std::pow(std::max(0.0f, 1 - t * t), 0.9f); }
};

// ---- Background: a dark evening landscape behind the sitter ------------------------------------

void PaintBackground(TCanvas& c) {
    c.Paint(0, 0, kPortraitWidth, kPortraitHeight, TRegion::Background, true, [](float x, float y, TRgb& col) {
        // A deep umber sky, warmest in a low glow behind the head so the figure stands out against it.
        const float glow = std::exp(-((x - 72) * (x - 72) / (2 * 70.0f * 70.0f) + (y - 95) * (y - 95) / (2 * 80.0f * 80.0f)));
        TRgb sky = Mix(Rgb(18, 18, 10), Rgb(66, 58, 34), glow);
        // The sky brightens to a hazy olive band over the horizon.
        const float horizon = 150 + 5 * std::sin(x * 0.03f);
        const float haze = std::exp(-std::max(0.0f, horizon - y) / 26.0f) * (y < horizon ? 1.0f : 0.0f);
        sky = Mix(sky, Rgb(92, 86, 54), 0.6f * haze);
        // Clouds: slow soft noise, a little warmer where they thicken.
        const float cloud = Fbm(x * 0.025f, y * 0.05f, 4, 11);
        sky = sky * TRgb{0.82f + 0.36f * cloud, 0.84f + 0.3f * cloud, 0.86f + 0.22f * cloud};
        col = sky;
        // Distant grey-green hills on the left, nearer dark land below them.
        const float hill = 136 + 7 * std::sin(x * 0.06f + 1) + 6 * Fbm(x * 0.05f, 3, 3, 12);
        if (y > hill - 1) {
            const float a = Smoothstep(hill - 0.8f, hill + 0.8f, y);
            TRgb hills = Mix(Rgb(70, 74, 54), Rgb(44, 46, 30), Clamp01((y - hill) / 22));
            col = Mix(col, hills * (0.88f + 0.24f * Fbm(x * 0.1f, y * 0.1f, 3, 13)), a);
        }
        const float land = 158 + 4 * std::sin(x * 0.09f) + 5 * Fbm(x * 0.04f, 7, 3, 14);
        if (y > land - 1) {
            const float a = Smoothstep(land - 0.8f, land + 0.8f, y);
            TRgb ground = Mix(Rgb(52, 46, 26), Rgb(20, 19, 11), Clamp01((y - land) / 36));
            ground = ground * (0.75f + 0.5f * Fbm(x * 0.08f, y * 0.12f, 4, 15));
            // A pale winding path leads into the distance on the left.
            const float pathX = 18 + 16 * std::sin((y - 160) * 0.05f) - (y - 160) * 0.15f;
            const float path = std::exp(-std::pow((x - pathX) / (1.2f + (y - land) * 0.08f), 2.0f)) * Smoothstep(land, land + 6, y);
            ground = Mix(ground, Rgb(104, 90, 60), 0.55f * path);
            col = Mix(col, ground, a);
        }
        // Dark trees on the right.
        const float treeTop = 118 + 14 * Fbm(x * 0.07f, 1, 4, 16) + 0.004f * (x - 190) * (x - 190);
        if (x > 128 && y > treeTop - 1) {
            const float a = Smoothstep(treeTop - 1.0f, treeTop + 1.0f, y) * Smoothstep(128, 140, x);
            const float leaves = Fbm(x * 0.18f, y * 0.18f, 4, 17);
            col = Mix(col, Mix(Rgb(16, 19, 10), Rgb(50, 52, 28), leaves * leaves), a);
        }
        // Darken the corners like an old canvas seen in a dim room.
        const float ex = (x - 98) / 115, ey = (y - 150) / 170;
        col = col * (1 - 0.5f * Smoothstep(0.5f, 1.15f, std::sqrt(ex * ex + ey * ey)));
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
    return 214 - kBodyLift - 24 * (dx / 31) * (dx / 31) - (dx > 31 ? (dx - 31) * 6 : 0.0f);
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
        float s = Mix(0.64f - 0.25f * u - 0.22f * u * u * u * u, 0.7f - 0.22f * u - 0.18f * u * u, spread);
        // The jaw's shadow on the neck, lighter on the lit side.
        const float shadow = Smoothstep(h.ChinY() + 11, h.ChinY() - 2, y);
        s -= 0.26f * shadow * (1 - 0.3f * Smoothstep(0, 1, -dx / neckW));
        // The hollow at the base of the throat and the collarbones running out from it.
        s -= 0.05f * Gauss(dx, y - (base - 3), 3.5f, 3.5f);
        const float side = dx < 0 ? -1.0f : 1.0f;
        const float bone = SegmentDistance(x, y, cx + side * 4, base - 2, cx + side * 30, base - 8);
        s += 0.045f * std::exp(-bone * bone / 5.0f) - 0.03f * std::exp(-std::pow(bone - 2.5f, 2.0f) / 2.0f) * (y > base - 6 ? 1.0f : 0.0f);
        col = SkinRamp(Mix(s, ValuePlanes(s, 9), 0.6f));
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

void PaintDress(TCanvas& c) {
    const float cx = 88;
    c.Paint(0, 145, kPortraitWidth, kPortraitHeight, TRegion::Dress, true, [&](float x, float y, TRgb& col) {
        const float dx = x - cx;
        const float a = SoftInside(y - ShoulderY(dx), 0.7f) * (1 - SoftInside(NecklineY(dx) - y, 0.7f));
        if (a <= 0) return 0.0f;
        // A dark green bodice; light catches the sitter's right side and the fold ridges facing it.
        const float light = Smoothstep(90, -40, dx) * 0.6f + 0.25f * Smoothstep(260, 200, y);
        const float e = 0.6f;
        const float fx = (DressFolds(x + e, y) - DressFolds(x - e, y)) / (2 * e);
        const float fy = (DressFolds(x, y + e) - DressFolds(x, y - e)) / (2 * e);
        const float facing = Clamp01(0.5f - 0.7f * fx - 0.4f * fy);
        TRgb base = Mix(Rgb(16, 18, 10), Rgb(62, 62, 36), Clamp01(light * (0.25f + 1.3f * facing)));
        // The shoulders round over: darker at the top edge where they turn away.
        base = base * (0.72f + 0.28f * Smoothstep(0, 8, y - ShoulderY(dx)));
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

// Sleeve segments: a forearm reaching in from each side towards the folded hands.
struct TSleeve {
    float Ax, Ay, Bx, By, R;  // from the elbow end to the cuff, radius in pixels
};
const TSleeve kSleeves[] = {{-6, 246, 62, 268, 15.5f}, {203, 250, 141, 277, 15.5f}};

void PaintSleeves(TCanvas& c) {
    // The lap between the arms sinks into shadow behind the hands. Where the bodice meets it the cloth
    // gathers into folds that sag towards the middle, so the shadow starts along a ragged line and the
    // lit ridges run on down into the lap instead of stopping at a level edge.
    c.Paint(20, 222, 180, kPortraitHeight, TRegion::Dress, true, [](float x, float y, TRgb& col) {
        const float dx = x - 96;
        const float edge = 236 + 5 * std::sin(x * 0.13f + 1.3f) + 7 * (Fbm(x * 0.06f, 2, 3, 33) - 0.5f) + 0.0025f * dx * dx;
        const float shade = Smoothstep(edge - 9, edge + 12, y);
        if (shade <= 0) return 0.0f;
        // Folds fan out from under the hands towards the knees, bent by slow noise.
        const float warp = 10 * (Fbm(x * 0.04f, y * 0.03f, 3, 34) - 0.5f);
        const float fan = (x - 100 + warp) / (1 + 0.02f * std::max(0.0f, 300 - y));
        const float ridge = std::pow(0.5f + 0.5f * std::sin(fan * 0.55f), 2.0f);
        const float fold = Fbm(x * 0.05f, y * 0.05f, 3, 31);
        TRgb lap = Mix(Rgb(18, 20, 13), Rgb(48, 47, 30), Clamp01(fold * Smoothstep(300, 250, y) + 0.35f * ridge * Smoothstep(300, 246, y)));
        // Nearer the light the lap keeps a little of the bodice's green.
        lap = Mix(lap, col, 0.35f * Smoothstep(edge + 12, edge - 4, y) * (0.5f + 0.5f * ridge));
        col = lap;
        return 0.92f * shade;
    });
    for (const TSleeve& s : kSleeves) {
        const float len = std::hypot(s.Bx - s.Ax, s.By - s.Ay);
        const float ux = (s.Bx - s.Ax) / len, uy = (s.By - s.Ay) / len;
        c.Paint(std::min(s.Ax, s.Bx) - s.R - 2, std::min(s.Ay, s.By) - s.R - 2, std::max(s.Ax, s.Bx) + s.R + 2,
                std::max(s.Ay, s.By) + s.R + 2, TRegion::Dress, true, [&](float x, float y, TRgb& col) {
                    const float along = (x - s.Ax) * ux + (y - s.Ay) * uy;
                    const float across = -(x - s.Ax) * uy + (y - s.Ay) * ux;
                    if (along > len) return 0.0f;
                    // The sleeve swells a little towards the elbow.
                    const float r = s.R * (1 + 0.15f * (1 - along / len));
                    const float a = SoftInside(r - std::fabs(across), 0.8f) * SoftInside(len - along, 0.8f);
                    if (a <= 0) return 0.0f;
                    const float v = across / r;
                    // Facing up (towards the light) is lighter; folds ring the arm.
                    const float up = (ux > 0 ? -v : v);
                    const float folds = 0.5f + 0.5f * std::sin(along * 0.32f + 7 * Fbm(x * 0.06f, y * 0.06f, 3, 32) + v * 2.2f);
                    float s2 = 0.35f + 0.3f * up - 0.25f * v * v + 0.22f * folds;
                    TRgb cloth = Mix(Rgb(24, 20, 14), Rgb(96, 72, 44), Clamp01(s2));
                    // A linen cuff frill at the wrist.
                    const float cuff = Smoothstep(len - 6, len - 4.5f, along);
                    if (cuff > 0) {
                        const float pleat = 0.85f + 0.15f * std::sin(across * 1.3f + along * 0.8f);
                        TRgb linen = Rgb(160, 150, 122) * (pleat * (0.55f + 0.45f * Clamp01(0.5f + up)));
                        cloth = Mix(cloth, linen, cuff);
                    }
                    col = cloth;
                    return a;
                });
    }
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
float HandHeight(const THand& hand, float x, float y, float* cover) {
    float best = -1, cov = 0;
    {
        const TPalm& p = hand.Palm;
        const float c = std::cos(p.Angle), s = std::sin(p.Angle);
        const float qx = ((x - p.X) * c + (y - p.Y) * s) / p.Rx, qy = (-(x - p.X) * s + (y - p.Y) * c) / p.Ry;
        const float r = std::sqrt(qx * qx + qy * qy);
        cov = std::max(cov, Smoothstep(1.0f + 0.9f / p.Ry, 1.0f - 0.9f / p.Ry, r));
        // The back of the hand is a low dome, flatter on top than a half ellipsoid.
        if (r < 1) best = std::max(best, 4.0f + 4.6f * std::pow(1 - r * r, 0.35f));
    }
    for (const TBone& b : hand.Bones) {
        float t = 0;
        const float d = SegmentDistance(x, y, b.Ax, b.Ay, b.Bx, b.By, &t);
        // Only the slim finger and thumb segments have joints worth showing; the wrists stay smooth.
        const float joint = b.Ra < 4 ? std::exp(-t * t / 0.03f) : 0.0f;
        const float r = Mix(b.Ra, b.Rb, t) * (1 + 0.08f * joint);
        cov = std::max(cov, Smoothstep(r + 0.8f, r - 0.6f, d));
        // The wrist is a broad, low form that flows into the back of the hand without a ridge.
        const float rise = b.Ra < 4 ? 6.0f + 1.3f * std::sqrt(std::max(0.0f, r * r - d * d)) + 0.45f * joint
                                    : 3.4f + 0.7f * std::sqrt(std::max(0.0f, r * r - d * d));
        if (d < r) best = std::max(best, rise);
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
        const float lit = Clamp01(-0.06f + 0.98f * s - 0.25f * cavity);
        TRgb skin = SkinRamp(Mix(lit, ValuePlanes(lit, 6), 0.35f));
        skin = skin + Rgb(14, 4, 0) * (4 * lit * (1 - lit));
        const TVec3 n = Normalize({-hx, -hy, 1.0f});
        const float reflected = Clamp01(n.Y * 1.4f) * Smoothstep(0.6f, 0.25f, lit);
        skin = skin + Rgb(46, 20, 6) * (0.7f * reflected);
        // Knuckles and finger tips are a little rosier than the back of the hand.
        skin = Mix(skin, Rgb(170, 96, 70) * (0.5f + 0.6f * lit), 0.3f * Clamp01(cavity * 3) * (1 - 0.5f * cavity));
        skin = skin + Rgb(26, 24, 20) * (0.3f * spec);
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

void PaintHands(TCanvas& c) {
    // The sitter's left hand lies underneath, reaching in from the right, fingers to the left.
    const THand under{{125, 277, 14, 9.5f, -0.12f},
                      {{112, 270, 100, 272, 2.7f, 2.5f}, {100, 272, 95, 276.5f, 2.5f, 2.1f},
                       {112, 274.5f, 98, 277.5f, 2.8f, 2.6f}, {98, 277.5f, 93.5f, 282, 2.6f, 2.2f},
                       {112, 279, 99, 282, 2.7f, 2.5f}, {99, 282, 95.5f, 286, 2.5f, 2.1f},
                       {113, 283.5f, 104, 286, 2.4f, 2.2f}, {104, 286, 101, 289, 2.2f, 1.8f},
                       {129, 270, 119, 266.5f, 3.2f, 2.6f}, {140, 272, 126, 277, 7.5f, 7.0f}}};
    // The right hand rests over it, reaching in from the left, fingers drooping over the other's back.
    const THand over{{80, 268, 14.5f, 9.5f, 0.1f},
                     {{91, 261.5f, 104, 263, 2.8f, 2.6f}, {104, 263, 110.5f, 267.5f, 2.6f, 2.2f},
                      {92.5f, 266, 106, 268, 2.9f, 2.7f}, {106, 268, 112.5f, 273.5f, 2.7f, 2.3f},
                      {92, 270.5f, 104, 273, 2.8f, 2.6f}, {104, 273, 109.5f, 278, 2.6f, 2.2f},
                      {90, 275, 99.5f, 277.5f, 2.5f, 2.3f}, {99.5f, 277.5f, 103.5f, 281, 2.3f, 1.9f},
                      {72, 262, 84, 258.5f, 3.3f, 2.8f}, {84, 258.5f, 92.5f, 258.5f, 2.8f, 2.4f},
                      {60, 267, 72, 268, 7.5f, 7.5f}}};
    // Both hands throw a soft shadow on the dress below them.
    c.Paint(48, 250, 156, 300, TRegion::Dress, false, [&](float x, float y, TRgb& col) {
        const float a = std::max(HandShadow(under, x, y, 2.5f, 3.5f, 3.0f), HandShadow(over, x, y, 2.5f, 3.5f, 3.0f));
        col = col * 0.45f;
        return 0.7f * a;
    });
    PaintHand(c, under, 88, 255, 150, 296);
    // The upper hand's shadow on the lower one, softer and warmer than on the cloth.
    c.Paint(60, 250, 125, 296, TRegion::Hands, false, [&](float x, float y, TRgb& col) {
        col = col * TRgb{0.55f, 0.45f, 0.4f};
        return 0.6f * HandShadow(over, x, y, 1.8f, 2.4f, 2.0f);
    });
    PaintHand(c, over, 50, 250, 118, 292);
}

// ---- Hair: parted in the middle, drawn smoothly over the ears and falling to the shoulders ------

float HairOuter(float y) { return 41.5f + 5.5f * Smoothstep(70, 175, y) + 1.2f * std::sin(y * 0.11f); }

// Whether (x, y) lies in the whole mass of hair, behind or in front of the face.
float HairMass(const THead& h, float x, float y) {
    const float dx = x - h.Cx;
    const float ex = dx / 44.5f, ey = (y - 90) / 56;
    // A few loose hairs break the outline of the crown.
    const float fuzz = 0.025f * (ValueNoise(std::atan2(ex, -ey) * 9, 0.5f, 91) - 0.5f);
    const float skull = SoftInside(1 - std::sqrt(ex * ex + ey * ey) + fuzz, 0.03f);
    const float fall = (y > 90 ? SoftInside(HairOuter(y) - std::fabs(dx), 0.8f) : 0.0f) *
                       SoftInside(176 - 0.3f * std::fabs(dx) + 3 * std::sin(dx * 0.4f) + 9 * (ValueNoise(dx * 0.35f, 5, 93) - 0.5f) - y, 2.5f);
    return std::max(skull, fall);
}

TRgb HairColour(const THead& h, float x, float y) {
    const float dx = x - h.Cx;
    // Strands run out from the parting and down; a gentle wave ripples them.
    const float angle = std::atan2(dx, y - 26);
    const float strand = angle * 70 + 2.2f * std::sin(y * 0.09f) * (dx < 0 ? -1.0f : 1.0f);
    const float fine = ValueNoise(strand * 1.3f, y * 0.05f, 41) * 0.6f + ValueNoise(strand * 3.1f, y * 0.12f, 42) * 0.4f;
    // A round head lit from the left; the falls round over like thick ropes.
    const float nx = std::clamp(dx / 46, -1.0f, 1.0f), ny = std::clamp((y - 88) / 80, -1.0f, 1.0f);
    const float nz = std::sqrt(std::max(0.05f, 1 - nx * nx - ny * ny));
    const TVec3 n = Normalize({nx, ny, nz});
    float light = Clamp01(0.2f + 0.8f * Dot(n, kLight));
    const float wave = 0.5f + 0.5f * std::sin(y * 0.2f - std::fabs(dx) * 0.15f);
    light *= 0.7f + 0.3f * wave;
    const float sheen = std::pow(std::max(0.0f, Dot(n, kHalf)), 6.0f) * (0.6f + 0.4f * fine);
    // Locks part a little from each other, darker in the clefts between them.
    const float locks = 0.72f + 0.28f * std::pow(std::fabs(std::sin(strand * 0.09f + 0.6f * ValueNoise(y * 0.03f, strand * 0.02f, 43))), 0.5f);
    TRgb col = Mix(Rgb(28, 20, 14), Rgb(104, 74, 46), light * locks * (0.45f + 0.8f * fine));
    col = col + Rgb(60, 46, 30) * (0.7f * sheen);
    // The parting: a thin line of scalp light down the middle of the crown.
    const float parting = std::exp(-dx * dx / 0.5f) * Smoothstep(36, 44, y) * Smoothstep(56, 48, y);
    return Mix(col, Rgb(150, 110, 80), 0.5f * parting);
}

void PaintHairBack(TCanvas& c, const THead& h) {
    c.Paint(h.Cx - 50, 30, h.Cx + 50, 195, TRegion::Hair, true, [&](float x, float y, TRgb& col) {
        const float a = HairMass(h, x, y);
        if (a <= 0) return 0.0f;
        // Hair seen behind the neck lies in deep shadow.
        col = HairColour(h, x, y) * (1 - 0.55f * Smoothstep(20, 12, std::fabs(x - h.Cx)) * Smoothstep(110, 130, y));
        return a;
    });
}

// Hair in front of the face: the crown down to the hairline, and locks over the temples and ears.
void PaintHairFront(TCanvas& c, const THead& h) {
    c.Paint(h.Cx - 50, 30, h.Cx + 50, 195, TRegion::Hair, true, [&](float x, float y, TRgb& col) {
        const float mass = HairMass(h, x, y);
        if (mass <= 0) return 0.0f;
        const float dx = std::fabs(x - h.Cx);
        // The hairline wavers where single locks come forward; it is not a clean curve.
        const float hairline = 52.5f + 10 * (dx / 27) * (dx / 27) + 2.2f * (ValueNoise(x * 0.45f, 3, 92) - 0.5f);
        const float inner = std::max(h.HalfWidthAt(y) - 2.8f, y > 120 ? 21.0f : 0.0f);
        const float overForehead = SoftInside(hairline - y, 1.6f);
        const float overSide = SoftInside(dx - inner, 1.3f) * Smoothstep(46, 56, y);
        const float a = mass * std::max(overForehead, overSide);
        if (a <= 0) return 0.0f;
        col = HairColour(h, x, y);
        // The hair's edge over the skin is soft and a little lighter where single hairs catch light.
        return a;
    });
}

// ---- Face ------------------------------------------------------------------------------------------

float FaceHeight(const THead& h, float x, float y) {
    const float hw = h.HalfWidthAt(y);
    if (hw <= 0.5f) return 0;
    const float dx = x - h.Cx, adx = std::fabs(dx);
    const float v = h.V(y);
    const float u = std::min(1.0f, adx / hw);
    const float L = h.L;
    float z = 16 * std::sqrt(1 - u * u) * (1 - 0.15f * v * v);
    // Eye sockets under a soft brow.
    z -= 3.2f * Gauss(adx - h.EyeDx, y - (h.EyeY - 0.5f), 7.5f, 5.5f);
    z += 1.3f * Gauss(adx - 15, y - (81 - h.BrowRaise), 9, 3);
    // The nose: a ridge growing from the brow to a rounded tip, with wings that spread in a laugh.
    z += 3.8f * Smoothstep(84, 112, y) * Smoothstep(118, 111, y) * Gauss(dx, 0, 3.6f, 1);
    z += 3.6f * Gauss(dx, y - 111, 3.6f, 3.4f);
    z += 2.1f * Gauss(adx - (6.3f + 1.6f * L), y - 113.5f, 2.8f, 2.4f);
    // Cheeks round and rise as she laughs.
    z += (3.0f + 4.5f * L) * Gauss(adx - (18 + 2.5f * L), y - (107 - 5 * L), 8 + 2.5f * L, 7 + 1.5f * L);
    // The muzzle around the mouth, the chin.
    z += 2.4f * Gauss(dx, y - 126, 14 + 5 * L, 9);
    z += 2.2f * Gauss(dx, y - (143 + 4.5f * L), 10, 6);
    // Laugh lines from the nose's wings to the corners of the mouth.
    if (L > 0) {
        const float cornerX = h.MouthHalfW + 2.5f, cornerY = h.LipLine(1) + 1;
        const float d = SegmentDistance(adx, y, 7.5f + 1.5f * L, 115, cornerX, cornerY);
        z -= 1.6f * L * std::exp(-d * d / 7.0f);
    }
    // A dimple at each corner of the mouth.
    z -= (0.4f + 0.6f * L) * Gauss(adx - h.MouthHalfW - 0.8f, y - h.LipLine(1), 2.0f, 2.2f);
    return z;
}

void PaintFace(TCanvas& c, const THead& h) {
    c.Paint(h.Cx - 45, 44, h.Cx + 45, h.ChinY() + 2, TRegion::Face, true, [&](float x, float y, TRgb& col) {
        const float hw = h.HalfWidthAt(y);
        const float dx = x - h.Cx, adx = std::fabs(dx);
        // The outline is found on the lit side and lost into the hair on the shadow side.
        const float a = SoftInside(hw - adx, 1.0f + 1.4f * Smoothstep(0, 20, dx)) * SoftInside(h.ChinY() - y, 0.9f);
        if (a <= 0) return 0.0f;
        const float e = 0.45f;
        const float hx = (FaceHeight(h, x + e, y) - FaceHeight(h, x - e, y)) / (2 * e);
        const float hy = (FaceHeight(h, x, y + e) - FaceHeight(h, x, y - e)) / (2 * e);
        float spec = 0;
        float s = Lambert(std::clamp(hx, -5.0f, 5.0f), std::clamp(hy, -5.0f, 5.0f), &spec);
        // The sockets and the underside of the nose take less light than their slope says; the shadow
        // under the nose is a soft smudge that fades into the upper lip, not a cut. The sitter's right
        // socket, nearer the light, is a touch shallower than the other.
        s *= 1 - (dx < 0 ? 0.13f : 0.16f) * Gauss(adx - h.EyeDx, y - h.EyeY, 8, 5.5f);
        s *= 1 - 0.17f * Gauss(dx + 0.6f, y - 117, 5.5f, 2.4f);
        // Light thrown up from the lip fills the underside of the nose, so its shadow keeps a soft edge.
        const float facingDown = Clamp01(-hy * 0.35f);
        s += 0.2f * facingDown * Gauss(dx + 0.8f, y - 114.5f, 6, 3);
        s = 0.1f + 0.9f * s;
        s = Mix(s, ValuePlanes(s, 9), 0.5f);
        TRgb skin = SkinRamp(s);
        // Blood under the skin warms the half-tones; cheeks and nose tip are rosier.
        skin = skin + Rgb(10, 2, 0) * (4 * s * (1 - s));
        const float blush = (dx < 0 ? 1.1f : 0.9f) * (0.16f + 0.3f * h.L) * Gauss(adx - 20, y - (110 - 4 * h.L), 9, 8) +
                            0.12f * Gauss(dx, y - 112, 4, 3);
        skin = Mix(skin, Rgb(198, 112, 92) * (0.55f + 0.5f * s), blush);
        // The skin round the mouth is warmer, the temples and the jaw cooler, where the flesh is thinner
        // over bone or further from the light.
        skin = Mix(skin, Rgb(190, 120, 96) * (0.6f + 0.45f * s), 0.1f * Gauss(dx, y - (h.MouthY + 1), 13 + 6 * h.L, 7));
        const float temple = Gauss(adx - 25, y - 76, 8, 10);
        const float jaw = Smoothstep(0.45f, 0.85f, h.V(y)) * Smoothstep(0.35f, 0.85f, adx / hw);
        skin = Mix(skin, Rgb(150, 146, 118) * (0.6f + 0.5f * s), 0.22f * temple + 0.18f * jaw);
        skin = skin + Rgb(34, 32, 28) * (0.35f * spec);
        // A small gleam on the tip of the nose, on the side towards the light.
        skin = skin + Rgb(38, 34, 28) * (0.4f * Gauss(dx + 1.3f, y - 110.2f, 1.5f, 1.3f));
        // Where the form turns away from us the flesh cools to a grey green half-tone, and reflected
        // warm light lifts the underside of the jaw.
        const float turn = Smoothstep(0.55f, 0.98f, adx / hw);
        skin = Mix(skin, Rgb(132, 126, 96) * (0.55f + 0.55f * s), 0.28f * turn);
        skin = skin + Rgb(14, 6, 0) * (Smoothstep(0.6f, 0.95f, h.V(y)) * Smoothstep(0.6f, 0.3f, s));
        // Skin is never one flat colour: cool and warm patches drift across it.
        const float mottle = Fbm(x * 0.12f, y * 0.12f, 3, 81);
        skin = skin * TRgb{0.97f + 0.06f * mottle, 0.98f + 0.03f * mottle, 1.02f - 0.05f * mottle};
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
            const float upper = mid - 3.7f * open * std::pow(k, 0.7f) + 0.3f * (1 - open);
            const float lower = mid + 2.3f * open * std::pow(k, 0.9f) + 0.2f;
            float alpha = 0;
            // Lid crease above the eye, then the upper lid's lash line, darkest towards the outer corner.
            const float crease = mid - 3.7f * std::pow(k, 0.7f) - 2.6f - 0.6f * L;
            const float creaseA = 0.28f * std::exp(-std::pow((y - crease) / 0.9f, 2.0f)) * Smoothstep(1.15f, 0.5f, std::fabs(t));
            if (creaseA > 0.01f) {
                col = Rgb(96, 64, 48);
                alpha = creaseA;
            }
            if (std::fabs(t) < 1 && y > upper && y < lower) {
                // Inside the opening: the white, shaded under the lid, and the iris.
                const float edge = Smoothstep(0, 0.6f, std::min(y - upper, lower - y));
                TRgb eye = Rgb(196, 186, 164) * (0.75f + 0.25f * Smoothstep(upper, upper + 3, y)) * (1 - 0.35f * t * t);
                const float ix = ex - side * 0.4f, iy = ey - 0.4f;
                const float ir = std::hypot(x - ix, y - iy);
                if (ir < 3.9f) {
                    const float ia = Smoothstep(3.9f, 3.3f, ir);
                    TRgb iris = Mix(Rgb(96, 72, 42), Rgb(48, 34, 22), Smoothstep(1.0f, 3.6f, ir));
                    iris = Mix(iris, Rgb(18, 13, 10), Smoothstep(1.9f, 1.3f, ir));
                    iris = iris * (0.7f + 0.3f * Smoothstep(upper, upper + 3.5f, y));
                    eye = Mix(eye, iris, ia);
                }
                const float glint = std::hypot(x - (ix - 1.3f), y - (iy - 1.2f));
                eye = Mix(eye, Rgb(232, 226, 210), 0.85f * Smoothstep(0.9f, 0.4f, glint));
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
    c.Paint(h.Cx - 9, 111, h.Cx + 9, 121, TRegion::Face, false, [&](float x, float y, TRgb& col) {
        const float spread = 3.4f + 0.8f * h.L;
        const float a = 0.55f * std::max(Gauss(x - (h.Cx - spread), y - 116.3f, 1.5f, 0.8f), Gauss(x - (h.Cx + spread), y - 116.3f, 1.5f, 0.8f));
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
        const float upperT = (3.3f - 1.5f * L) * std::pow(k, 0.5f) * (1 - 0.22f * std::exp(-t * t / 0.015f));
        const float lowerT = (4.3f - 1.9f * L) * std::pow(k, 0.6f);
        const float soft = 0.55f;
        float alpha = 0;
        // The lips, their edges blending into the skin.
        const float inUpper = SoftInside(std::min(y - (top - upperT), top - y + 0.3f), soft);
        const float inLower = SoftInside(std::min(y - bottom + 0.3f, bottom + lowerT - y), soft);
        if (inUpper > 0) {
            const float f = Clamp01((top - y) / std::max(upperT, 0.1f));
            col = Rgb(150, 90, 78) * (0.66f + 0.2f * f) * (1 - 0.15f * at);
            alpha = inUpper * Smoothstep(1.1f, 0.85f, at);
        }
        if (inLower > 0) {
            const float f = Clamp01((y - bottom) / std::max(lowerT, 0.1f));
            TRgb lip = Rgb(168, 100, 86) * (0.85f + 0.2f * std::sin(f * kPi)) * (1 - 0.2f * at);
            // A moist gleam on the lower lip, left of centre where the light falls.
            lip = lip + Rgb(48, 40, 34) * (0.85f * Gauss(x - (h.Cx - 3), y - (bottom + lowerT * 0.4f), 2.6f, 0.9f));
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

// The direction the hair lies at a point: from the parting round the skull, then down in waves.
float HairAngle(const THead& h, float x, float y) {
    const float side = x < h.Cx ? -1.0f : 1.0f;
    const float radial = std::atan2(y - 90, x - h.Cx) + side * kPi * 0.5f;
    const float down = kPi * 0.5f - side * 0.12f + 0.28f * std::sin(y * 0.11f + side);
    return Mix(radial, down, Smoothstep(78, 118, y));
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
                    s.Color = BrokenColour(under, (r5 - 0.5f) * 0.18f, warmth);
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
    PaintSleeves(c);
    PaintHands(c);
    PaintHead(c, head, pose.Moustache);
    Brushwork(c, head);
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
