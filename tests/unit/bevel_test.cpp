// The bevel's strokes, pixel by pixel, for every shape and both styles on a 6 × 4 bevel.
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One form serves all cases, so strokes left over from the previous case would show up as wrong
// pixels. The 8 × 6 client area leaves a ring one pixel wide around the bevel, which must stay
// silver.
TEST(BevelTest, EachShapeDrawsItsTwoStrokesAndLeavesTheRest) {
    TNullApplication program;
    TApplication& app = program.App;
    TNullPlatform& platform = program.Platform;
    TForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientSize(8, 6);
    auto* bevel = form->AddControl<TBevel>("Bevel1", 1, 1, 6, 4);
    form->Show();

    struct Case {
        const char* Name;
        TBevelShape Shape;
        TBevelStyle Style;
        std::vector<std::string> Picture;  // S shadow, H highlight, . the form's silver
    };
    // In the frame case two 5 × 3 outlines overlap, the highlight one pixel right and down of the
    // shadow; where they cross, the highlight wins.
    const Case cases[] = {
        {"top line", bsTopLine, bsLowered, {"SSSSSS", "HHHHHH", "......", "......"}},
        {"raised top line", bsTopLine, bsRaised, {"HHHHHH", "SSSSSS", "......", "......"}},
        {"bottom line", bsBottomLine, bsLowered, {"......", "......", "SSSSSS", "HHHHHH"}},
        {"left line", bsLeftLine, bsLowered, {"SH....", "SH....", "SH....", "SH...."}},
        {"right line", bsRightLine, bsLowered, {"....SH", "....SH", "....SH", "....SH"}},
        {"box", bsBox, bsLowered, {"SSSSSH", "S....H", "S....H", "HHHHHH"}},
        {"raised box", bsBox, bsRaised, {"HHHHHS", "H....S", "H....S", "SSSSSS"}},
        {"frame", bsFrame, bsLowered, {"SSSSS.", "SHHHHH", "SHSSSH", ".HHHHH"}},
        {"spacer", bsSpacer, bsLowered, {"......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        bevel->SetShape(c.Shape);
        bevel->SetStyle(c.Style);
        // The paint has to be requested and then flushed before the backing surface is read, or
        // the loop would compare the previous case's picture.
        bevel->Invalidate();
        platform.FlushPaints();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // The right and bottom bounds are exclusive: 1 + 6 = 7 and 1 + 4 = 5. The test
                // also guards the lookup below, where form pixel (6, 1) becomes Picture[0][5].
                const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
                const char code = inside ? c.Picture[y - 1][x - 1] : '.';
                const TColor expected = code == 'S' ? clBtnShadow : code == 'H' ? clBtnHighlight : clSilver;
                EXPECT_EQ(ColorOf(form->Backing().At(x, y)), expected) << c.Name << " at " << x << "," << y;
            }
    }
}

}  // namespace
