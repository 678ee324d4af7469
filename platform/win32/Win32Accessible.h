// The framework's accessible objects as Microsoft Active Accessibility sees them: the client of a
// window peer as an IAccessible whose children are the framework's objects.
#pragma once

#include "framework/AccessibleFacts.h"
#include "platform/win32/Win32Api.h"

#include <functional>

class TWin32Accessible;

// The window's client object, telling what source says. post runs a task at the next turn of the
// event loop: actions run from there, never inside a reader's call.
TWin32Accessible* CreateWin32Accessible(HWND window, IAccessibleSource& source,
                                        std::function<void(std::function<void()>)> post);
// The window is going away: readers still holding the object find it empty, and it is freed when
// the last of them lets go.
void ReleaseWin32Accessible(TWin32Accessible* accessible);
// The answer to WM_GETOBJECT: the client object for OBJID_CLIENT, else 0 (the system's own answer).
LRESULT AnswerWin32GetObject(TWin32Accessible* accessible, WPARAM wParam, LPARAM lParam);
// Tells readers about a change of child index of the window's source (-1: the window itself).
void Win32AccessibleEvent(HWND window, int index, TAccessibleEvent event);
