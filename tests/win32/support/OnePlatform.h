// The one Win32 platform object a test executable runs its tests on, as the program has one.
#pragma once

class TWin32Platform;

// Made by the test executable's main() (tests/win32/support/OnePlatformMain.cpp) before the tests run.
TWin32Platform& Win32TestPlatform();
