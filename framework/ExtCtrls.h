// Timers as components.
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

private:
    void Update();
    bool FEnabled = true;
    std::uint32_t FInterval = 1000;
    TTimerService::TTimerId FId = 0;
};
