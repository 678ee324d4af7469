// Mouse and keyboard messages of one window turned into the framework's input calls.
#pragma once

#include "framework/DeviceScale.h"
#include "platform/win32/Win32Api.h"

// What a window procedure does with a message after the input translation saw it.
enum class TInputOutcome {
    NotInput,  // not an input message: the window procedure handles it
    Handled,   // done: the window procedure returns 0
    PassOn,    // the framework heard it, and DefWindowProc must still see it (Alt+F4, Alt+Space)
};

class TWin32Input {
public:
    // Translates msg for sink. The sink call is always the last thing done: the sink may destroy the
    // window, and this object with it.
    TInputOutcome Handle(HWND window, IWindowSink& sink, UINT msg, WPARAM wParam, LPARAM lParam);

    // The window lost the mouse to someone else: no button counts as held any more.
    void ForgetButtons() { FButtons = 0; }
    // The window's device pixels per logical pixel: mouse positions are handed on in logical pixels.
    void SetScale(const TDeviceScale& scale) { FScale = scale; }

private:
    TDeviceScale FScale;
    unsigned FButtons = 0;          // MK_ flags of the buttons pressed in this window and not yet released
    wchar_t FHighSurrogate = 0;     // first half of a character beyond the basic plane, awaiting its second
};

// The shift state of a mouse message: its MK_ flags, and Alt from the keyboard.
TShiftState MouseShiftState(WPARAM wParam);
// The client position packed into a mouse message (negative outside the window while captured).
TPoint MousePosition(LPARAM lParam);
