// Paints the portrait's background: a plain wall in a dim room.
#include "tools/art/PortraitShared.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art::portrait {

// ---- Background: a plain wall in a dim room, and the stone ledge the sitter's hands rest on ----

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

}  // namespace art::portrait
