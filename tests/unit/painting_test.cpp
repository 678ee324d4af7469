// Painting a form: what is erased, what is drawn on top, transparent labels, and which repaints reach the form.
#include "framework/StdCtrls.h"
#include "tests/support/ProbeForm.h"

#include <gtest/gtest.h>

namespace {

TEST_F(TFrameworkTest, PaintingErasesAroundOpaqueControlsAndDrawsControlsOnTop) {
    TProbeForm* form;
    App.CreateForm(form);
    form->SetColor(clWhite);
    form->Show();
    // The null backend's peer records what a real window would be asked to do: Pending is the area
    // awaiting a paint, Presented the area put on screen.
    auto* peer = static_cast<TNullWindowPeer*>(form->Peer());
    EXPECT_EQ(peer->Pending, (TRect{0, 0, 200, 100})) << "showing asks for one paint of the whole window";
    Platform.FlushPaints();
    // Held by reference, so the checks after the second drawing read the new pixels without
    // fetching the surface again.
    const TSurface& s = form->Backing();
    EXPECT_EQ(ColorOf(s.At(5, 5)), clWhite);
    EXPECT_EQ(ColorOf(s.At(10, 10)), clRed);
    // Right and bottom edges are exclusive: the box covers 10 to 29 in both directions, so 29 is
    // its last red pixel and 30 already belongs to the form.
    EXPECT_EQ(ColorOf(s.At(29, 29)), clRed);
    EXPECT_EQ(ColorOf(s.At(30, 30)), clWhite);

    // Drawing from outside a repaint goes straight to the surface and is presented, not invalidated.
    form->Box->Canvas().Brush().Color = clBlack;
    // The rectangle is in the box's own coordinates. From the box's corner at 10,10 it would reach
    // 60,60 on the form, but the clip cuts it to the box's 20 by 20 pixels.
    form->Box->Canvas().FillRect({0, 0, 50, 50});
    EXPECT_EQ(ColorOf(s.At(29, 29)), clBlack);
    EXPECT_EQ(ColorOf(s.At(30, 30)), clWhite) << "clipped to the control";
    EXPECT_TRUE(peer->Pending.IsEmpty());
    EXPECT_EQ(peer->Presented, (TRect{10, 10, 30, 30}));
}

// Counts the pixels of a colour inside r.
int CountColor(const TSurface& s, const TRect& r, TColor color) {
    // Both loops stop before Right and Bottom, so a 60 by 10 rectangle counts at most 600; an
    // empty one gives 0.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += ColorOf(s.At(x, y)) == color;
    return n;
}

TEST_F(TFrameworkTest, ATransparentLabelShowsWhatIsBeneathAndLeavesNoOldTextBehind) {
    TProbeForm* form;
    App.CreateForm(form);
    form->SetColor(clWhite);
    const TRect stripe{0, 60, 200, 70};  // the form paints a stripe through the label's upper half
    form->OnPaint = [&](TObject*) {
        form->Canvas().Brush().Color = clSilver;
        form->Canvas().FillRect(stripe);
    };
    auto* label = form->AddControl<TLabel>("Label", 0, 60, 60, 20);
    // The caption is emptied further down, and the counts need the label to keep its 60 by 20
    // pixels.
    label->SetAutoSize(false);
    // Nothing else here is yellow, so a single yellow pixel would show that the label had filled
    // its background.
    label->SetColor(clYellow);
    label->Font().SetColor(clBlack);
    label->SetCaption("WWWW");
    label->SetTransparent(true);
    EXPECT_FALSE(label->ControlStyle().Contains(csOpaque));
    form->Show();
    Platform.FlushPaints();
    const TSurface& s = form->Backing();
    const TRect area = label->BoundsRect();
    EXPECT_GT(CountColor(s, area, clBlack), 0) << "the text is drawn";
    EXPECT_EQ(CountColor(s, area, clYellow), 0) << "no background of its own";
    EXPECT_EQ(ColorOf(s.At(59, 61)), clSilver) << "the form's painting shows through";

    label->SetCaption("");
    Platform.FlushPaints();
    EXPECT_EQ(CountColor(s, area, clBlack), 0) << "the old text is gone";
    // The two halves, 60 by 10 each, add up to the label's whole 1200 pixels, so no remnant of the
    // text can hide between them.
    EXPECT_EQ(CountColor(s, {0, 60, 60, 70}, clSilver), 600);
    EXPECT_EQ(CountColor(s, {0, 70, 60, 80}, clWhite), 600);

    label->SetTransparent(false);
    Platform.FlushPaints();
    EXPECT_TRUE(label->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(CountColor(s, area, clYellow), 1200) << "an opaque label fills its rectangle";
}

TEST_F(TFrameworkTest, TheFormPaintsOnlyWhenARepaintTouchesItsOwnSurface) {
    TProbeForm* form;
    App.CreateForm(form);
    int paints = 0;
    form->OnPaint = [&](TObject*) { ++paints; };
    form->Show();
    Platform.FlushPaints();
    // Showing the form has already painted it, so the count starts afresh here.
    paints = 0;
    form->First->Invalidate();  // a windowed control repaints itself alone
    Platform.FlushPaints();
    EXPECT_EQ(paints, 0);
    form->InvalidateRect({0, 0, 5, 5});
    Platform.FlushPaints();
    EXPECT_EQ(paints, 1);
}

}  // namespace
