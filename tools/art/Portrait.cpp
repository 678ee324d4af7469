// Paints the portrait: a dark landscape, the dress, folded hands and a head modelled as a lit height field.
//
// Sections, one file each: shared geometry and light (PortraitShared.h) · background (PortraitBackground.cpp) ·
// body: neck, chest, dress, sleeves (PortraitBody.cpp) · hands (PortraitHands.cpp) · hair (PortraitHair.cpp) ·
// face: height field, eyes, brows, mouth, moustache (PortraitFace.cpp) · brushwork (PortraitBrushwork.cpp) ·
// varnish and craquelure (PortraitVarnish.cpp) · here, the whole painting in order and the smile frame cut.
#include "tools/art/Portrait.h"

#include "tools/art/PortraitShared.h"

#include <algorithm>

namespace art {

using namespace portrait;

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

TCanvas ToPictureAt(const TCanvas& fine, int scale) {
    TCanvas out = scale == kSuper ? fine
                                  : ResampleArea(fine, 0, 0, static_cast<float>(fine.Width()),
                                                 static_cast<float>(fine.Height()), kPortraitWidth * scale,
                                                 kPortraitHeight * scale);
    AddNoise(out);
    return out;
}

TCanvas PaintPortrait(const TPose& pose) { return ToPicture(PaintPortraitFine(pose)); }

TCanvas CutSmileFrame(const TCanvas& calm, const TCanvas& laughing, int scale) {
    const int k = scale, width = kFaceWidth * k, height = kFaceHeight * k;
    TCanvas frame(width, height, 1, TRgb{});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Exactly the calm portrait within 6 picture pixels of the edge, the laughing head from 13 inwards.
            const int inset = std::min({x, y, width - 1 - x, height - 1 - y});
            const float m = Smoothstep(6, 13, static_cast<float>(inset) / static_cast<float>(k));
            const TRgb a = calm.At(kFaceLeft * k + x, kFaceTop * k + y), b = laughing.At(kFaceLeft * k + x, kFaceTop * k + y);
            frame.At(x, y) = m <= 0 ? a : Mix(a, b, m);
        }
    return frame;
}

}  // namespace art
