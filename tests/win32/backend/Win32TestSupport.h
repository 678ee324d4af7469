// What the Win32 backend's tests share: the one platform, a recording window sink and a message pump.
#pragma once

#include "platform/win32/Win32Platform.h"
#include "tests/support/RecordingSink.h"
// After the framework's headers, as everywhere windows.h is read.
#include "platform/win32/Win32Api.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The platform every test uses, made by main() before the tests run.
TWin32Platform& TestPlatform();

// Dispatches messages (ours and the platform's) until done() or timeoutMs have passed; true when done.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (!done()) {
        if (GetTickCount64() >= deadline) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    return true;
}

// Dispatches whatever is waiting now.
inline void PumpPending() {
    PumpUntil([] { return false; }, 50);
}

