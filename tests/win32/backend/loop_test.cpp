// The Win32 event loop: wakeups on the performance counter's clock, nesting, WakeUp, and wakeups
// that still come while a loop of someone else's runs.
#include "tests/win32/backend/Win32TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Win32Loop, WakeupFiresOnceNoEarlierThanDue) {
    TWin32Platform& p = TestPlatform();
    const std::int64_t due = p.NowMs() + 30;
    std::vector<std::int64_t> fired;
    p.ScheduleWakeup(due, [&] { fired.push_back(p.NowMs()); });
    p.RunLoop([&] { return fired.empty(); });
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0], due);
    // Nothing more comes of it.
    bool late = false;
    p.ScheduleWakeup(p.NowMs() + 60, [&] { late = true; });
    p.RunLoop([&] { return !late; });
    EXPECT_EQ(fired.size(), 1u);
}

TEST(Win32Loop, LaterRequestReplacesAndNegativeCancels) {
    TWin32Platform& p = TestPlatform();
    std::vector<int> order;
    p.ScheduleWakeup(p.NowMs() + 10, [&] { order.push_back(1); });
    p.ScheduleWakeup(p.NowMs() + 40, [&] { order.push_back(2); });
    p.RunLoop([&] { return order.empty(); });
    EXPECT_EQ(order, std::vector<int>{2});

    p.ScheduleWakeup(p.NowMs() + 10, [&] { order.push_back(3); });
    p.ScheduleWakeup(-1, nullptr);
    // Long past its moment, and no timer message brings the cancelled one back.
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(order, std::vector<int>{2});
}

TEST(Win32Loop, WakeupHandlerMayScheduleTheNext) {
    TWin32Platform& p = TestPlatform();
    int ticks = 0;
    std::function<void()> tick = [&] {
        if (++ticks < 5) p.ScheduleWakeup(p.NowMs() + 5, tick);
    };
    p.ScheduleWakeup(p.NowMs() + 5, tick);
    p.RunLoop([&] { return ticks < 5; });
    EXPECT_EQ(ticks, 5);
}

// A modal loop inside a handler: the inner loop runs its own wakeups and returns when its condition
// turns false, and the outer loop then goes on.
TEST(Win32Loop, LoopsNest) {
    TWin32Platform& p = TestPlatform();
    std::vector<std::string> events;
    bool innerDone = false, outerDone = false;
    p.ScheduleWakeup(p.NowMs() + 5, [&] {
        events.push_back("outer wakeup");
        p.ScheduleWakeup(p.NowMs() + 5, [&] {
            events.push_back("inner wakeup");
            innerDone = true;
        });
        p.RunLoop([&] { return !innerDone; });
        events.push_back("inner loop returned");
        p.ScheduleWakeup(p.NowMs() + 5, [&] { outerDone = true; });
    });
    p.RunLoop([&] { return !outerDone; });
    const std::vector<std::string> expected = {"outer wakeup", "inner wakeup", "inner loop returned"};
    EXPECT_EQ(events, expected);
}

bool GTimedOut = false;

// With nothing else to come, WakeUp alone makes the waiting loop ask its condition again.
TEST(Win32Loop, WakeUpMakesAWaitingLoopAskAgain) {
    TWin32Platform& p = TestPlatform();
    p.ScheduleWakeup(-1, nullptr);
    GTimedOut = false;
    const UINT_PTR fallback = SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR, DWORD) { GTimedOut = true; });
    int asked = 0;
    p.WakeUp();
    p.WakeUp();  // one is enough; the second adds nothing
    p.RunLoop([&] { return ++asked < 2 && !GTimedOut; });
    KillTimer(nullptr, fallback);
    EXPECT_FALSE(GTimedOut);
    EXPECT_EQ(asked, 2);
}

// While a loop that is not ours runs (a message box, the system's move loop), the wakeup still comes.
TEST(Win32Loop, WakeupsComeInsideLoopsThatAreNotOurs) {
    TWin32Platform& p = TestPlatform();
    const std::int64_t due = p.NowMs() + 30;
    std::int64_t fired = -1;
    p.ScheduleWakeup(due, [&] { fired = p.NowMs(); });
    MSG msg;
    const ULONGLONG deadline = GetTickCount64() + 2000;
    while (fired < 0 && GetTickCount64() < deadline) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        DispatchMessageW(&msg);
    }
    EXPECT_GE(fired, due);
}

TEST(Win32Loop, ClockIsMonotonicInMilliseconds) {
    TWin32Platform& p = TestPlatform();
    const std::int64_t a = p.NowMs();
    Sleep(50);
    const std::int64_t b = p.NowMs();
    EXPECT_GE(b - a, 49);
    EXPECT_LT(b - a, 5000);
}

}  // namespace
