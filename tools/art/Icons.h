// The small pictures: the program's icons and the dedication picture, all miniatures of the portrait.
#pragma once

#include "framework/Dib.h"
#include "tools/art/Canvas.h"

namespace art {

// Each takes the portrait painted with its comic moustache.
TIndexedImage MakeMainIcon(const TCanvas& moustached);    // 32 × 32, 256 entries, red strip at the bottom
TIndexedImage MakeDialogIcon(const TCanvas& moustached);  // 32 × 32, the fixed 8-8-4 palette
// 40 × 40 times scale, 128 entries, framed on silver; moustached is the portrait at scale pixels per pixel.
TIndexedImage MakeDedication(const TCanvas& moustached, int scale = 1);

// The main icon's picture for a desktop at `size` pixels square, in full colour, reduced straight from the
// fine painting so each size is drawn from the paint and not scaled from another icon.
TCanvas MakeDesktopIcon(const TCanvas& moustachedFine, int size);

// Layout of the dedication picture, shared with its test.
constexpr int kDedicationSize = 40;                                  // pixels, square
constexpr int kDedicationFrameLeft = 7, kDedicationFrameTop = 1;     // the frame's outer corner
constexpr int kDedicationFrameWidth = 26, kDedicationFrameHeight = 38;
constexpr int kMainIconStripHeight = 5;                              // pixels of red at the bottom

}  // namespace art
