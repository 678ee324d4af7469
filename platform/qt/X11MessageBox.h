// A plain message box drawn with Xlib's core drawing, for screens Qt cannot paint on (palette screens).
#pragma once

#include <string>

// Shows title and message (lines split at '\n', ASCII shown as is) with an OK button on the display named
// by DISPLAY, and waits until the user closes it: OK, Enter, Escape, Space or the window manager's close.
// False when the box cannot be shown at all (no X display, no font).
bool ShowX11MessageBox(const std::string& title, const std::string& message);
