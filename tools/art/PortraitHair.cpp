// Paints the portrait's hair: parted on one side, combed round the head, gathered behind the neck.
#include "tools/art/PortraitShared.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art::portrait {

// ---- Hair: parted on one side, combed round the head with volume, gathered low behind the neck ------

namespace {

// The hair lies along ellipses round the middle of the head, as if combed from the parting over the crown
// and down the sides; these are the ellipses' centre and proportions.
constexpr float kHairCy = 95;

constexpr float kHairRx = 45, kHairRy = 60;

float PartingX(const THead& h) { return h.Cx - 12; }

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

}  // namespace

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

}  // namespace art::portrait
