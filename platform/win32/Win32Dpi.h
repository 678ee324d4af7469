// A window's and a screen's pixel ratio (dots per inch over 96), and the logical screen coordinates the
// framework places windows in, for a program aware of each monitor's scale.
#pragma once

#include "framework/DeviceScale.h"
#include "platform/win32/Win32Api.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

// The dots per inch of an unscaled screen: a ratio of 1.
constexpr UINT Win32BaseDpi = 96;

// The ratio a top-level window of ours draws at: the one its peer last set, else the window's own DPI
// (GetDpiForWindow where Windows has it, the system's DPI where not).
TDeviceScale Win32WindowScale(HWND window);
// The peer records the DPI its window draws at; children and the screen reader's object ask for it.
void SetWin32WindowDpi(HWND window, UINT dpi);
// Drops what SetWin32WindowDpi recorded, before the window goes.
void ForgetWin32WindowDpi(HWND window);
// The DPI Windows gives the window now, whatever the peer recorded.
UINT Win32SystemWindowDpi(HWND window);

// The window of that style around a client area (device pixels), with the frame Windows draws at dpi.
RECT Win32FrameAround(RECT client, DWORD style, DWORD exStyle, UINT dpi);

// Logical screen coordinates: each monitor keeps its top-left corner, and its extent is divided by its own
// ratio, so that a window placed by the framework lands on the same monitor and in the same place on it
// at every scale. At 96 DPI both are the same.
TPoint Win32ToLogicalScreen(POINT device);
POINT Win32ToDeviceScreen(TPoint logical);
// The primary monitor in logical coordinates: all of it, and the part the desktop's panels leave free.
TRect Win32LogicalPrimaryScreen();
TRect Win32LogicalPrimaryWorkArea();
