// Window-style timers on the GUI thread, run off the platform's clock (real, or advanced by tests).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class IPlatform;

// Keeps the running timers and asks the platform to wake it when the earliest is due. Like window
// timers, a late timer fires once, not once per missed interval, and its next interval counts from
// the moment it fired.
class TTimerService {
public:
    using TTimerId = std::uint64_t;

    explicit TTimerService(IPlatform& platform) : FPlatform(platform) {}
    TTimerService(const TTimerService&) = delete;
    TTimerService& operator=(const TTimerService&) = delete;

    // Starts a timer that calls onTick every intervalMs from now; returns its id.
    TTimerId Start(std::uint32_t intervalMs, std::function<void()> onTick);
    void Stop(TTimerId id);
    std::int64_t NowMs() const;
    // Runs every timer that is due now, earliest first, then asks for the next wake-up.
    void FireDue();
    std::size_t RunningCount() const { return FTimers.size(); }

private:
    struct TEntry {
        TTimerId Id;
        std::uint32_t IntervalMs;
        std::int64_t DueMs;
        std::function<void()> OnTick;
    };
    void Reschedule();

    IPlatform& FPlatform;
    std::vector<TEntry> FTimers;
    TTimerId FNextId = 1;
    std::int64_t FScheduledDue = -1;
};
