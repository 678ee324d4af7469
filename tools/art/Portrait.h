// The painted portrait and its laughing variations, drawn from one parametric head.
#pragma once

#include "tools/art/Canvas.h"

namespace art {

constexpr int kPortraitWidth = 197;   // pixels
constexpr int kPortraitHeight = 304;  // pixels
// Where the animated face sits inside the portrait; every smile frame covers exactly this box.
constexpr int kFaceLeft = 37;
constexpr int kFaceTop = 23;
constexpr int kFaceWidth = 100;
constexpr int kFaceHeight = 191;

struct TPose {
    float Laugh = 0;         // 0 = the calm portrait, 1 = the broadest laugh
    bool Moustache = false;  // the comic moustache of the small pictures
};

// Paints the whole portrait in the given pose at the painting's own resolution, several canvas pixels per
// picture pixel: the large desktop icons are reduced from this.
TCanvas PaintPortraitFine(const TPose& pose);

// The finished picture: a fine painting reduced to one canvas pixel per picture pixel.
TCanvas ToPicture(const TCanvas& fine);
// The same for a screen of scale (2 or 3) device pixels per picture pixel: the fine painting reduced to
// scale canvas pixels per picture pixel.
TCanvas ToPictureAt(const TCanvas& fine, int scale);

// Both in one: the whole portrait in the given pose, one canvas pixel per picture pixel.
TCanvas PaintPortrait(const TPose& pose);

// A smile frame: the laughing head cut from its own painting, faded into the calm portrait well
// inside the frame so its outer band equals the portrait exactly. Both pictures, and the frame, at
// scale pixels per picture pixel.
TCanvas CutSmileFrame(const TCanvas& calm, const TCanvas& laughing, int scale = 1);

}  // namespace art
