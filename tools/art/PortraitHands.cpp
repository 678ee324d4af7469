// Paints the portrait's two relaxed hands, one lying over the other.
#include "tools/art/PortraitShared.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art::portrait {

// ---- Hands: two relaxed hands, one lying over the other ------------------------------------------

namespace {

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

}  // namespace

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

}  // namespace art::portrait
