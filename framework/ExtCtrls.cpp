// Timers as components, on the application's timer service; the bevel.
#include "framework/ExtCtrls.h"

#include "framework/Forms.h"

#include <stdexcept>
#include <utility>

// Ties each timer component to one registration in the application's timer service, and paints
// bevels as solid one-pixel fills. The timer's setters store a changed value and call Update,
// which drops the old registration and makes a new one; FId holds its id, with zero for none.
// Construction already starts the timer, as it is enabled at 1000 ms by default, and throws
// without an Application. The bevel's setters store and invalidate, and Paint reads shape and
// style afterwards.
TTimer::TTimer(TComponent* owner) : TComponent(owner) { Update(); }

TTimer::~TTimer() {
    // The registered callback captures this, so it must be gone before the object is.
    if (FId && Application) Application->Timers().Stop(FId);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    Update();
}

void TTimer::SetInterval(std::uint32_t intervalMs) {
    if (intervalMs == FInterval) return;
    FInterval = intervalMs;
    Update();
}

void TTimer::Park() {
    if (FId && Application) Application->Timers().Park(FId);
}

std::uint64_t TTimer::Wake() { return FId && Application ? Application->Timers().Wake(FId) : 0; }

std::uint64_t TTimer::TakeSkipped() { return FId && Application ? Application->Timers().TakeSkipped(FId) : 0; }

bool TTimer::Parked() const { return FId && Application && Application->Timers().Parked(FId); }

// Leaves FId at zero when the timer is disabled or its interval is 0, so Park, Wake and the other
// calls then do nothing.
void TTimer::Update() {
    if (!Application) throw std::logic_error("A timer needs the application object, and there is none");
    TTimerService& timers = Application->Timers();
    if (FId) {
        timers.Stop(FId);
        FId = 0;
    }
    if (FEnabled && FInterval != 0)
        FId = timers.Start(FInterval, [this] {
            // OnTimer is tested at each tick, so a handler may be assigned or cleared while the
            // timer runs.
            if (OnTimer) Guarded([this] { OnTimer(this); });
        });
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape value) {
    if (value == FShape) return;
    FShape = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas& canvas = Canvas();
    const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width();
    const int h = Height();
    auto stroke = [&canvas](TColor colour, const TRect& r) {
        canvas.Brush().Color = colour;
        canvas.Brush().Style = bsSolid;
        canvas.FillRect(r);
    };
    switch (FShape) {
    case bsBox:  // shadow along the top and left, highlight along the bottom and right
        stroke(first, {0, 0, w, 1});
        stroke(first, {0, 0, 1, h});
        // Drawn after the first pair, so the bottom-left and top-right corner pixels take the
        // second colour.
        stroke(second, {0, h - 1, w, h});
        stroke(second, {w - 1, 0, w, h});
        break;
    case bsFrame:  // two outlines, the second one pixel down and right: an etched groove
        // At 50 by 50 the first outline spans pixels 0 to 48 and the second 1 to 49, which
        // overwrites the first where they cross.
        for (const auto& [colour, o] : {std::pair{first, 0}, std::pair{second, 1}}) {
            stroke(colour, {o, o, w - 1 + o, o + 1});
            stroke(colour, {o, h - 2 + o, w - 1 + o, h - 1 + o});
            stroke(colour, {o, o, o + 1, h - 1 + o});
            stroke(colour, {w - 2 + o, o, w - 1 + o, h - 1 + o});
        }
        break;
    case bsTopLine:
        stroke(first, {0, 0, w, 1});
        stroke(second, {0, 1, w, 2});
        break;
    case bsBottomLine:
        stroke(first, {0, h - 2, w, h - 1});
        stroke(second, {0, h - 1, w, h});
        break;
    case bsLeftLine:
        stroke(first, {0, 0, 1, h});
        stroke(second, {1, 0, 2, h});
        break;
    case bsRightLine:
        stroke(first, {w - 2, 0, w - 1, h});
        stroke(second, {w - 1, 0, w, h});
        break;
    case bsSpacer:  // keeps room free and draws nothing
        break;
    }
}
