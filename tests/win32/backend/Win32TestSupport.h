// What the Win32 backend's tests share: the one platform, a recording window sink and a message pump.
#pragma once

#include "platform/win32/Win32Platform.h"
#include "tests/support/RecordingSink.h"
// After the framework's headers, as everywhere windows.h is read.
#include "platform/win32/Win32Api.h"
#include "tests/win32/support/MessagePump.h"
#include "tests/win32/support/OnePlatform.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The platform every test uses, made by main() before the tests run.
inline TWin32Platform& TestPlatform() { return Win32TestPlatform(); }

// Dispatches whatever is waiting now.
inline void PumpPending() {
    PumpUntil([] { return false; }, 50);
}

