// Timers as components, and the bevel: an etched line or frame that divides a form.
#pragma once

#include "framework/Controls.h"
#include "framework/TimerService.h"

#include <cstdint>

// A window timer. Switching it off and on again restarts its interval from that moment; switching on
// a timer that runs already changes nothing; changing the interval of a running timer restarts it.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    std::uint32_t Interval() const { return FInterval; }  // milliseconds
    void SetInterval(std::uint32_t intervalMs);
    TNotifyEvent OnTimer;
    bool Running() const { return FId != 0; }
    // A timer with nothing to do parks: no wake-ups, its grid of due moments kept. Wake returns the
    // ticks it skipped meanwhile; TakeSkipped hands them out while it stays parked. Enabling or
    // changing the interval starts it afresh, unparked.
    void Park();
    std::uint64_t Wake();
    std::uint64_t TakeSkipped();
    bool Parked() const;

private:
    void Update();
    bool FEnabled = true;
    std::uint32_t FInterval = 1000;
    TTimerService::TTimerId FId = 0;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// Two one-pixel strokes in the button shadow and highlight colours that look cut into the form (lowered)
// or standing out of it (raised): the first stroke in the shadow colour, the second, below or right of
// it, in the highlight colour, swapped when raised. The rest of the control is left as it is.
class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle value);
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};
