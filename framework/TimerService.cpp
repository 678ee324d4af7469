// Window-style timers on the platform's clock.
#include "framework/TimerService.h"

#include "framework/Platform.h"

#include <algorithm>

TTimerService::TTimerId TTimerService::Start(std::uint32_t intervalMs, std::function<void()> onTick) {
    const TTimerId id = FNextId++;
    FTimers.push_back({id, intervalMs, NowMs() + intervalMs, std::move(onTick)});
    Reschedule();
    return id;
}

void TTimerService::Stop(TTimerId id) {
    std::erase_if(FTimers, [id](const TEntry& e) { return e.Id == id; });
    Reschedule();
}

std::int64_t TTimerService::NowMs() const { return FPlatform.NowMs(); }

void TTimerService::FireDue() {
    FScheduledDue = -1;
    const std::int64_t now = NowMs();
    // Each round picks the earliest due timer afresh: a tick may start, stop or destroy timers, or run
    // a nested event loop that fires timers itself.
    for (;;) {
        auto due = std::min_element(FTimers.begin(), FTimers.end(),
                                    [](const TEntry& a, const TEntry& b) { return a.DueMs < b.DueMs; });
        if (due == FTimers.end() || due->DueMs > now) break;
        due->DueMs = std::max(now, NowMs()) + due->IntervalMs;
        std::function<void()> tick = due->OnTick;  // the entry may go away during the tick
        tick();
    }
    Reschedule();
}

void TTimerService::Reschedule() {
    auto earliest = std::min_element(FTimers.begin(), FTimers.end(),
                                     [](const TEntry& a, const TEntry& b) { return a.DueMs < b.DueMs; });
    const std::int64_t due = earliest == FTimers.end() ? -1 : earliest->DueMs;
    if (due == FScheduledDue) return;
    FScheduledDue = due;
    FPlatform.ScheduleWakeup(due, [this] { FireDue(); });
}
