// What every platform's event loop promises the framework's timers and modal dialogs: wake-ups,
// nesting and WakeUp, written once and run on each backend (the backend type: see Backend.h).
#pragma once

#include "framework/Platform.h"
#include "tests/contract/Backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

template <class TBackend>
class EventLoopContract : public ::testing::Test {
protected:
    void TearDown() override { TBackend::Platform().ScheduleWakeup(-1, nullptr); }
};

TYPED_TEST_SUITE_P(EventLoopContract);

TYPED_TEST_P(EventLoopContract, WakeupFiresOnceNoEarlierThanDue) {
    IPlatform& p = TypeParam::Platform();
    const std::int64_t due = p.NowMs() + 20;
    std::vector<std::int64_t> fired;
    p.ScheduleWakeup(due, [&] { fired.push_back(p.NowMs()); });
    ASSERT_TRUE(contract::RunUntil<TypeParam>([&] { return !fired.empty(); }));
    EXPECT_GE(fired[0], due);
    contract::RunPast<TypeParam>(40);
    EXPECT_EQ(fired.size(), 1u);
}

TYPED_TEST_P(EventLoopContract, LaterRequestReplacesAndNegativeCancels) {
    IPlatform& p = TypeParam::Platform();
    std::vector<int> order;
    p.ScheduleWakeup(p.NowMs() + 5, [&] { order.push_back(1); });
    p.ScheduleWakeup(p.NowMs() + 25, [&] { order.push_back(2); });
    ASSERT_TRUE(contract::RunUntil<TypeParam>([&] { return !order.empty(); }));
    EXPECT_EQ(order, std::vector<int>{2});

    p.ScheduleWakeup(p.NowMs() + 5, [&] { order.push_back(3); });
    p.ScheduleWakeup(-1, nullptr);
    // Long past its moment, and nothing brings the cancelled one back.
    contract::RunPast<TypeParam>(60);
    EXPECT_EQ(order, std::vector<int>{2});
}

TYPED_TEST_P(EventLoopContract, WakeupHandlerMayScheduleTheNext) {
    IPlatform& p = TypeParam::Platform();
    std::vector<std::int64_t> ticks;
    std::function<void()> tick = [&] {
        ticks.push_back(p.NowMs());
        if (ticks.size() < 5) p.ScheduleWakeup(p.NowMs() + 5, tick);
    };
    p.ScheduleWakeup(p.NowMs(), tick);
    ASSERT_TRUE(contract::RunUntil<TypeParam>([&] { return ticks.size() == 5; }));
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i], ticks[i - 1] + 5) << i;
}

// A modal loop inside a handler: the inner loop runs its own wakeups and returns when its condition
// turns false, and the outer loop then goes on.
TYPED_TEST_P(EventLoopContract, LoopsNest) {
    IPlatform& p = TypeParam::Platform();
    std::vector<std::string> log;
    bool innerDone = false, outerDone = false;
    p.ScheduleWakeup(p.NowMs() + 2, [&] {
        log.push_back("outer wakeup");
        p.ScheduleWakeup(p.NowMs() + 2, [&] {
            log.push_back("inner wakeup");
            innerDone = true;
        });
        p.RunLoop([&] { return !innerDone; });
        log.push_back("inner returned");
        p.ScheduleWakeup(p.NowMs() + 2, [&] {
            log.push_back("last wakeup");
            outerDone = true;
        });
    });
    ASSERT_TRUE(contract::RunUntil<TypeParam>([&] { return outerDone; }));
    EXPECT_EQ(log, (std::vector<std::string>{"outer wakeup", "inner wakeup", "inner returned", "last wakeup"}));
}

// With nothing else to come, WakeUp alone makes a waiting loop ask its condition again.
TYPED_TEST_P(EventLoopContract, WakeUpMakesAWaitingLoopAskAgain) {
    if constexpr (!TypeParam::LoopWaits) {
        GTEST_SKIP() << "this backend's loop never waits: its time is virtual, and a loop with nothing to do is an error";
    } else {
        IPlatform& p = TypeParam::Platform();
        p.ScheduleWakeup(-1, nullptr);
        contract::RunPast<TypeParam>(10);  // whatever was queued before, that could end the wait
        int asked = 0;
        p.WakeUp();
        p.WakeUp();  // one is enough; the second adds nothing
        EXPECT_TRUE(TypeParam::RunLoopWithin([&] { return ++asked < 2; }, 5000)) << "the loop went on waiting";
        EXPECT_EQ(asked, 2);
    }
}

// The timers' clock counts milliseconds and never goes back.
TYPED_TEST_P(EventLoopContract, ClockCountsMillisecondsForward) {
    IPlatform& p = TypeParam::Platform();
    const std::int64_t a = p.NowMs();
    bool fired = false;
    p.ScheduleWakeup(a + 50, [&] { fired = true; });
    ASSERT_TRUE(contract::RunUntil<TypeParam>([&] { return fired; }));
    const std::int64_t b = p.NowMs();
    EXPECT_GE(b - a, 50);
    EXPECT_LT(b - a, 50 * 1000) << "not milliseconds";
    EXPECT_GE(p.NowMs(), b);
}

REGISTER_TYPED_TEST_SUITE_P(EventLoopContract, WakeupFiresOnceNoEarlierThanDue, LaterRequestReplacesAndNegativeCancels,
                            WakeupHandlerMayScheduleTheNext, LoopsNest, WakeUpMakesAWaitingLoopAskAgain,
                            ClockCountsMillisecondsForward);
