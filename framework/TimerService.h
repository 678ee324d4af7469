// Window-style timers on the GUI thread, run off the platform's clock (real, or advanced by tests).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class IPlatform;

// Keeps the running timers and asks the platform to wake it when the earliest is due. Like window
// timers, a late timer fires once, not once per missed interval, and its next interval counts from
// the moment it fired.
//
// A timer whose tick has nothing to do can be parked: it keeps its place on its grid of due moments
// but asks for no wake-up, so a program at rest sleeps. Its ticks are counted instead of run; woken,
// it fires next at the first grid moment still to come, exactly where it would have fired had it
// never slept.
class TTimerService {
public:
    using TTimerId = std::uint64_t;
    // Told of every tick that runs: the timer's interval, the moment it was due and the moment it ran.
    using TTickObserver = std::function<void(std::uint32_t intervalMs, std::int64_t dueMs, std::int64_t firedMs)>;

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

    // Parks a running timer; does nothing when parking is switched off or the id is unknown.
    void Park(TTimerId id);
    // Unparks the timer; returns the ticks it skipped since it was parked (or last asked).
    std::uint64_t Wake(TTimerId id);
    // The ticks a parked timer has skipped up to now, counted once: the next call counts from here.
    std::uint64_t TakeSkipped(TTimerId id);
    bool Parked(TTimerId id) const;
    // Off, a parked timer keeps ticking: the reference against which parking is compared.
    void SetParkingAllowed(bool allowed) { FParkingAllowed = allowed; }
    void SetTickObserver(TTickObserver observer) { FTickObserver = std::move(observer); }
    // The moment of the next wake-up the service asked for, -1 for none.
    std::int64_t ScheduledDueMs() const { return FScheduledDue; }

private:
    struct TEntry {
        TTimerId Id;
        std::uint32_t IntervalMs;
        std::int64_t DueMs;
        std::function<void()> OnTick;
        bool Parked = false;
        std::uint64_t Skipped = 0;  // ticks passed while parked, not yet handed out
    };
    TEntry* Find(TTimerId id);
    // Counts a parked timer's grid moments that have passed by now and moves it past them.
    void CatchUp(TEntry& entry);
    void Reschedule();

    IPlatform& FPlatform;
    std::vector<TEntry> FTimers;
    TTimerId FNextId = 1;
    std::int64_t FScheduledDue = -1;
    std::int64_t FFiringAt = -1;  // the moment FireDue is running for, -1 outside it
    bool FParkingAllowed = true;
    TTickObserver FTickObserver;
};
