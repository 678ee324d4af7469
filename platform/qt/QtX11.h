// What the window peer asks the X server and the window manager directly, through Qt's own connection:
// frame extents before the first map, a blocked dialog brought back, the keys held down, the legacy
// title, and what Qt's native events say of destroyed windows and presses. Off X11 each asks nothing and
// finds nothing.
#pragma once

#include "framework/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// True when Qt runs on X11 (the xcb platform plugin).
bool OnX11();

// Asks the window manager which frame it will put around window (_NET_REQUEST_FRAME_EXTENTS), and waits
// up to timeoutMs for its answer (_NET_FRAME_EXTENTS). The thickness on each side, or nothing where the
// window manager does not support the request or does not answer in time.
std::optional<TRect> RequestFrameExtents(std::uint32_t window, int timeoutMs);

// The window a native X event destroyed (a DestroyNotify), or 0 for any other event.
std::uint32_t DestroyedWindow(const void* xcbEvent);

// A mouse-button press read from a native X event: the window it is on (0: not a press) and its time.
struct TX11Press {
    std::uint32_t Window = 0;
    std::uint32_t Time = 0;
};
TX11Press PressOf(const void* xcbEvent);

// Brings a window the window manager may have iconified back, and asks for it to be activated in answer
// to the user's action at userTime in activeWindow.
void BringBack(std::uint32_t window, std::uint32_t userTime, std::uint32_t activeWindow);

// The keys held down on the keyboard now, one bit per X keycode (the native scan code of Qt's key
// events); empty off X11.
std::vector<std::uint8_t> KeysDownNow();

// Sets window's legacy title (WM_NAME, which older window managers and tools read) to utf8Title so that
// it reads right in every locale. Qt's own is right only in a UTF-8 locale; _NET_WM_NAME is Qt's, and right.
void SetLegacyTitle(std::uint32_t window, const std::string& utf8Title);
