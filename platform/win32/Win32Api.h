// The one way the Win32 backend includes windows.h, with the helpers every file of it shares.
#pragma once

// The framework names some things as Windows does (RGB, VK_TAB, CreateWindow, WM_CANCELMODE): its
// headers must be read before windows.h turns those names into macros.
#include "framework/Messages.h"
#include "framework/Platform.h"
#include "framework/Types.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

// Back to the framework's meaning: our colours are 0x00RRGGBB, and IPlatform::CreateWindow is a method.
#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef CreateWindow

#include <string>
#include <string_view>

namespace win32 {

// UTF-8 to UTF-16 for the W functions. Malformed UTF-8 is refused with std::invalid_argument.
std::wstring Widen(std::string_view utf8);
// The same for messages that must be shown whatever they hold: malformed bytes become U+FFFD.
std::wstring WidenForDisplay(std::string_view utf8);
// UTF-16 from the system back to UTF-8; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);

// A colour of ours as GDI writes it (0x00BBGGRR).
constexpr COLORREF ColorRefOf(TColor c) {
    return static_cast<COLORREF>(GetRValue(c) | (GetGValue(c) << 8) | (GetBValue(c) << 16));
}

constexpr RECT ToRECT(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
constexpr TRect ToTRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Shift, Ctrl and Alt as the keyboard has them for the message being handled now.
TShiftState KeyboardShiftState();

// The system's last error as words, for exception messages.
std::string LastErrorText(DWORD error = GetLastError());

}  // namespace win32
