// Timers as components, on the application's timer service.
#include "framework/ExtCtrls.h"

#include "framework/Forms.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Update(); }

TTimer::~TTimer() {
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

void TTimer::Update() {
    if (!Application) return;
    TTimerService& timers = Application->Timers();
    if (FId) {
        timers.Stop(FId);
        FId = 0;
    }
    if (FEnabled && FInterval != 0)
        FId = timers.Start(FInterval, [this] {
            if (OnTimer) Guarded([this] { OnTimer(this); });
        });
}
