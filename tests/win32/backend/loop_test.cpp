// The Win32 event loop's own case: wakeups that still come while a loop of someone else's runs. What every
// event loop promises is in tests/contract/EventLoopContract.h, run on this one in contract_test.cpp.
#include "tests/win32/backend/Win32TestSupport.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
