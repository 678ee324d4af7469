// The narrow seam between our framework and a windowing toolkit (one backend per folder under platform/).
#pragma once

#include "framework/Glyphs.h"
#include "framework/Surface.h"
#include "framework/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the backend tells a window's owner. Coordinates are client coordinates of that window.
class IWindowSink {
public:
    virtual ~IWindowSink() = default;
    // The toolkit wants region redrawn from the framework: run the paint handlers into the backing
    // surface. The backend then puts the backing surface on screen.
    virtual void PeerPaint(const TRect& region) = 0;
    // doubleClick marks the second press of a double click.
    virtual void PeerMouseDown(TMouseButton button, TShiftState shift, TPoint pos, bool doubleClick) = 0;
    virtual void PeerMouseMove(TShiftState shift, TPoint pos) = 0;
    virtual void PeerMouseUp(TMouseButton button, TShiftState shift, TPoint pos) = 0;
    // vk is a Windows virtual key code (VK_RETURN, 'A' for the A key, ...).
    virtual void PeerKeyDown(std::uint16_t vk, TShiftState shift) = 0;
    virtual void PeerKeyUp(std::uint16_t vk, TShiftState shift) = 0;
    // A typed character as a Unicode code point; alt is true when Alt was held.
    virtual void PeerChar(char32_t ch, bool alt) = 0;
    // The user asked to close the window (close box, taskbar, window manager).
    virtual void PeerCloseRequest() = 0;
    // The window system placed the window, or changed its frame, on its own: placement, a drag by the
    // caption or with Alt, another program's move, a frame that arrives after the window was shown.
    // framePos is the outer top-left corner on the screen.
    virtual void PeerPlaced(TPoint framePos, const TRect& frameMargins) = 0;
    // Another program or the window system destroyed the window. From now on the peer shows nothing;
    // the owner drops it (a new one is made when the window is shown again) and closes the window as
    // its close command would.
    virtual void PeerDestroyed() = 0;
};

enum class TWindowKind { Borderless, Dialog };

struct TWindowSpec {
    TWindowKind Kind = TWindowKind::Borderless;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::string Title;
};

// One top-level window of the toolkit. Its picture always comes from the backing surface the
// framework owns; the backend never draws anything of its own into it.
class IWindowPeer {
public:
    virtual ~IWindowPeer() = default;
    virtual void SetTitle(const std::string& title) = 0;
    // The window's (and taskbar entry's) icon.
    virtual void SetIcon(const TSurface& icon) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Outer (frame) top-left corner on the screen.
    virtual void MoveTo(TPoint screenPos) = 0;
    virtual TPoint Position() const = 0;
    // Thickness of the window's frame on each side (all zero for a borderless window, or where the
    // window manager adds none).
    virtual TRect FrameMargins() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // A disabled window takes no mouse or keyboard input (the windows behind a modal dialog).
    virtual void SetInputEnabled(bool enabled) = 0;
    // Set while hidden, before a modal showing: the window system then keeps the program's other
    // windows from taking the focus and brings this one forward when they are clicked.
    virtual void SetModal(bool modal) = 0;
    // Brings the window to the front and gives it the keyboard focus.
    virtual void Activate() = 0;
    // Marks region for a framework repaint (PeerPaint) at the next turn of the event loop.
    virtual void Invalidate(const TRect& region) = 0;
    // Puts region of the backing surface on screen as it is now, without any framework painting.
    virtual void Present(const TRect& region) = 0;
    // False where windows cannot place themselves (Wayland): MoveTo then does nothing, and a drag by
    // hand has to be handed to the compositor with StartSystemMove while its mouse button is held.
    virtual bool CanPlaceItself() const = 0;
    virtual void StartSystemMove() = 0;
};

// The toolkit as a whole: windows, the event loop, the clock behind the timers and text rendering.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    // backing is the framework-owned surface the window shows; it outlives the peer and may be
    // resized by the framework (before SetClientSize).
    virtual std::unique_ptr<IWindowPeer> CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                                      const TSurface& backing) = 0;
    // The whole primary screen, desktop panels included.
    virtual TRect ScreenRect() const = 0;
    virtual IGlyphRenderer& Glyphs() = 0;
    // Milliseconds on a monotonic clock.
    virtual std::int64_t NowMs() const = 0;
    // Calls onDue once, on the GUI thread between other events, at or soon after dueMs; a later call
    // replaces the earlier request; a negative dueMs cancels it.
    virtual void ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) = 0;
    // Dispatches events until keepRunning returns false; it is asked after every event. Nests: a
    // handler may call it again (a modal dialog), and the outer loop goes on when the inner returns.
    virtual void RunLoop(const std::function<bool()>& keepRunning) = 0;
    // Wakes a waiting RunLoop so that it asks keepRunning again.
    virtual void WakeUp() = 0;
    // Shows an error that reached the framework's default handler; the program carries on afterwards.
    // The default writes it to standard error; a backend with windows shows a message box.
    virtual void ShowError(const std::string& title, const std::string& message);
};
