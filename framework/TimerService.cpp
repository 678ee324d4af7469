// Window-style timers on the platform's clock, with parking for timers at rest.
#include "framework/TimerService.h"

#include "framework/Platform.h"

#include <algorithm>
#include <utility>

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

TTimerService::TEntry* TTimerService::Find(TTimerId id) {
    auto it = std::find_if(FTimers.begin(), FTimers.end(), [id](const TEntry& e) { return e.Id == id; });
    return it == FTimers.end() ? nullptr : &*it;
}

bool TTimerService::Parked(TTimerId id) const {
    auto it = std::find_if(FTimers.begin(), FTimers.end(), [id](const TEntry& e) { return e.Id == id; });
    return it != FTimers.end() && it->Parked;
}

void TTimerService::Park(TTimerId id) {
    TEntry* entry = Find(id);
    if (!FParkingAllowed || !entry || entry->Parked || entry->IntervalMs == 0) return;
    entry->Parked = true;
    entry->Skipped = 0;
    Reschedule();
}

void TTimerService::CatchUp(TEntry& entry) {
    // Outside FireDue the platform has already run everything due up to now, so a grid moment equal
    // to now has passed. Inside FireDue such a moment is still in the queue: FireDue takes it in turn,
    // after the timers that were due before it, as it would have taken the running timer.
    const std::int64_t now = NowMs();
    const std::int64_t limit = FFiringAt == now ? now - 1 : now;
    if (entry.DueMs > limit || entry.IntervalMs == 0) return;
    const std::int64_t passed = (limit - entry.DueMs) / entry.IntervalMs + 1;
    entry.DueMs += passed * entry.IntervalMs;
    entry.Skipped += static_cast<std::uint64_t>(passed);
}

std::uint64_t TTimerService::Wake(TTimerId id) {
    TEntry* entry = Find(id);
    if (!entry || !entry->Parked) return 0;
    CatchUp(*entry);
    entry->Parked = false;
    const std::uint64_t skipped = std::exchange(entry->Skipped, 0);
    Reschedule();
    return skipped;
}

std::uint64_t TTimerService::TakeSkipped(TTimerId id) {
    TEntry* entry = Find(id);
    if (!entry || !entry->Parked) return 0;
    CatchUp(*entry);
    return std::exchange(entry->Skipped, 0);
}

void TTimerService::FireDue() {
    FScheduledDue = -1;
    const std::int64_t now = NowMs();
    const std::int64_t outerFiringAt = std::exchange(FFiringAt, now);
    // Each round picks the earliest due timer afresh: a tick may start, stop or destroy timers, or run
    // a nested event loop that fires timers itself. Parked timers take their turns too, silently, so
    // that one woken by a tick of this round fires exactly when and after whom it would have.
    for (;;) {
        auto due = std::min_element(FTimers.begin(), FTimers.end(),
                                    [](const TEntry& a, const TEntry& b) { return a.DueMs < b.DueMs; });
        if (due == FTimers.end() || due->DueMs > now) break;
        if (due->Parked) {
            if (due->DueMs < now) {
                CatchUp(*due);  // moments before now, all at once
            } else {
                due->DueMs += due->IntervalMs;
                ++due->Skipped;
            }
            continue;
        }
        const std::int64_t dueMs = due->DueMs;
        const std::uint32_t interval = due->IntervalMs;
        const std::int64_t fired = std::max(now, NowMs());
        due->DueMs = fired + interval;
        std::function<void()> tick = due->OnTick;  // the entry may go away during the tick
        if (FTickObserver) FTickObserver(interval, dueMs, fired);
        tick();
    }
    FFiringAt = outerFiringAt;
    Reschedule();
}

void TTimerService::Reschedule() {
    std::int64_t due = -1;
    for (const TEntry& e : FTimers)
        if (!e.Parked && (due < 0 || e.DueMs < due)) due = e.DueMs;
    if (due == FScheduledDue) return;
    FScheduledDue = due;
    FPlatform.ScheduleWakeup(due, [this] { FireDue(); });
}
