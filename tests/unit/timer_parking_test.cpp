// Parked timers: no wake-ups while at rest, and every tick after waking where it would have been.
#include "framework/Forms.h"
#include "framework/TimerService.h"
#include "platform/null/NullPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One timer that has work now and then and parks itself when it has none, and one that brings it work.
// The moments at which the first does its work must not depend on whether parking is allowed.
struct TWorkLog {
    std::vector<std::int64_t> WorkDone;  // moments the idler's tick found work
    std::vector<std::int64_t> Ticks;     // moments the idler ticked at all
};

struct TScenario {
    const char* Name;
    bool IdlerFirst;                     // the idler sits before the waker in the service's queue
    std::uint32_t WakerInterval;         // the waker's period, ms
    std::vector<std::int64_t> Outside;   // moments at which work arrives from outside the timers
};

TWorkLog RunScenario(const TScenario& scenario, bool parking) {
    TNullPlatform platform;
    TTimerService timers(platform);
    timers.SetParkingAllowed(parking);
    TWorkLog log;
    int work = 0;
    TTimerService::TTimerId idler = 0;
    auto startIdler = [&] {
        idler = timers.Start(40, [&] {
            log.Ticks.push_back(platform.NowMs());
            if (work > 0) {
                --work;
                log.WorkDone.push_back(platform.NowMs());
            }
            if (work == 0) timers.Park(idler);
        });
    };
    auto bring = [&] {
        work += 3;
        timers.Wake(idler);
    };
    if (scenario.IdlerFirst) startIdler();
    timers.Start(scenario.WakerInterval, bring);
    if (!scenario.IdlerFirst) startIdler();
    std::int64_t now = 0;
    for (std::int64_t at : scenario.Outside) {
        platform.AdvanceTime(at - now);
        now = at;
        bring();
    }
    platform.AdvanceTime(20000 - now);
    return log;
}

TEST(TimerParking, WorkHappensAtTheSameMomentsAsWithoutParking) {
    // 1000, 2000, ... are on both timers' grids: the idler's tick there comes before or after the
    // waker's, by their order in the queue; 40 and 80 are moments the idler has just ticked at.
    const TScenario scenarios[] = {
        {"idler first, shared moments", true, 1000, {40, 81, 5003}},
        {"waker first, shared moments", false, 1000, {40, 81, 5003}},
        {"waker off the grid", true, 1013, {}},
        {"outside only, long rests", true, 19999, {0, 39, 80, 1001, 7777, 12000}},
    };
    for (const TScenario& s : scenarios) {
        const TWorkLog reference = RunScenario(s, false);
        const TWorkLog parked = RunScenario(s, true);
        EXPECT_EQ(parked.WorkDone, reference.WorkDone) << s.Name;
        ASSERT_FALSE(reference.WorkDone.empty()) << s.Name;
        EXPECT_LT(parked.Ticks.size() * 4, reference.Ticks.size()) << s.Name << ": the idler did not sleep";
        for (std::int64_t t : parked.Ticks) EXPECT_EQ(t % 40, 0) << s.Name << ": off the grid at " << t;
    }
}

TEST(TimerParking, AParkedTimerAsksForNoWakeUpAndCountsWhatItSkipped) {
    TNullPlatform platform;
    TTimerService timers(platform);
    int ticks = 0;
    const auto id = timers.Start(40, [&] { ++ticks; });
    platform.AdvanceTime(40);
    timers.Park(id);
    EXPECT_EQ(platform.WakeupDueMs(), -1);
    platform.AdvanceTime(3600 * 1000);
    EXPECT_EQ(ticks, 1);
    // Outside a round of ticks, the moment now has passed already: 40 + 90000 × 40 = now.
    EXPECT_EQ(timers.TakeSkipped(id), 90000u);
    EXPECT_TRUE(timers.Parked(id));
    platform.AdvanceTime(100);  // now 3600140: past 3600080 and 3600120
    EXPECT_EQ(timers.Wake(id), 2u);
    EXPECT_EQ(platform.WakeupDueMs(), 3600160);
    platform.AdvanceTime(20);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timers.Wake(id), 0u) << "waking a running timer changes nothing";

    timers.SetParkingAllowed(false);
    timers.Park(id);
    EXPECT_FALSE(timers.Parked(id));
    EXPECT_EQ(platform.WakeupDueMs(), 3600200);
}

}  // namespace
