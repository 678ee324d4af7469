// The Win32 window peer: one top-level window that shows a backing surface and passes its input on.
#pragma once

#include "framework/Platform.h"
#include "platform/win32/Win32Api.h"

class TWin32GlyphRenderer;

#include <functional>
#include <memory>

// What a window needs from the platform that made it.
struct TWin32WindowContext {
    // Runs a task at the next turn of the event loop, outside whatever message is being handled.
    std::function<void(std::function<void()>)> Post;
    // The faces of the window's native children (text views): the platform's renderer, made at the first
    // ask and owned by the platform, which outlives its windows.
    std::function<TWin32GlyphRenderer&()> Glyphs;
};

// Registers the window class; the platform does it once before making windows. Throws
// std::runtime_error when Windows refuses.
void RegisterWin32WindowClass();
void UnregisterWin32WindowClass();

std::unique_ptr<IWindowPeer> CreateWin32WindowPeer(const TWin32WindowContext& context, IWindowSink& sink,
                                                   const TWindowSpec& spec, const TSurface& backing);

// For tests that send messages: the window behind a peer this backend made, or nullptr.
HWND Win32PeerWindow(IWindowPeer& peer);
