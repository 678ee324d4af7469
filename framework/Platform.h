// The narrow seam between our framework and a windowing toolkit (one backend per folder under platform/).
#pragma once

#include "framework/AccessibleFacts.h"
#include "framework/Glyphs.h"
#include "framework/Surface.h"
#include "framework/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // vk is a Windows virtual key code (VK_RETURN, 'A' for the A key, ...); shift holds ssRepeat for a key
    // that was already down.
    virtual void PeerKeyDown(std::uint16_t vk, TShiftState shift) = 0;
    virtual void PeerKeyUp(std::uint16_t vk, TShiftState shift) = 0;
    // Every character the window system gives for a key press, as a Unicode code point, control characters
    // (Enter's, Ctrl with a letter's) included: the framework decides what is text (KeyPolicy.h). alt: Alt was
    // held; repeat: the key was already down (auto-repeat, or held since before the window had the focus).
    virtual void PeerChar(char32_t ch, bool alt, bool repeat) = 0;
    // The user asked to close the window (close box, taskbar, window manager).
    virtual void PeerCloseRequest() = 0;
    // The window system took the mouse away in the middle of a press (a system dialog, another
    // window's grab): no release will come, so whatever the press started is dropped.
    virtual void PeerCaptureLost() = 0;
    // The window system placed the window, or changed its frame, on its own: placement, a drag by the
    // caption or with Alt, another program's move, a frame that arrives after the window was shown.
    // framePos is the outer top-left corner on the screen.
    virtual void PeerPlaced(TPoint framePos, const TRect& frameMargins) = 0;
    // Another program or the window system destroyed the window. From now on the peer shows nothing;
    // the owner drops it (a new one is made when the window is shown again) and closes the window as
    // its close command would.
    virtual void PeerDestroyed() = 0;
    // The window system gave the window the keyboard focus (at its showing, back from another program
    // or from a dialog). Told after the toolkit has told assistive technology that the window itself
    // is focused, so that what the owner tells next comes after it.
    virtual void PeerFocused() = 0;
    // The window is now on a screen of another device pixel ratio (it was moved there, or the screen's
    // scale was changed): the backing surface is made again at the new ratio and wholly repainted.
    virtual void PeerScaleChanged(double ratio) { (void)ratio; }
};

enum class TWindowKind { Borderless, Dialog };

struct TWindowSpec {
    TWindowKind Kind = TWindowKind::Borderless;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::string Title;
    // What the window tells assistive technology; nullptr for a window that tells nothing.
    IAccessibleSource* Accessible = nullptr;
};

// What a native child window tells the control it stands for.
class IChildSink {
public:
    virtual ~IChildSink() = default;
    // Tab (vk VK_TAB, Shift+Tab with ssShift), Enter or Escape was pressed while the child had the
    // focus. The child does nothing with these keys itself: the form decides whether they are dialog
    // keys (moving the focus, pressing a button) or keys for the control.
    virtual void ChildKeyDown(std::uint16_t vk, TShiftState shift) = 0;
    // The child took the keyboard focus of its window by itself (the user clicked into it).
    virtual void ChildFocused() = 0;
};

// A native child window inside a top-level window. Bounds are client coordinates of that window,
// whatever controls lie between (children are not nested natively).
class IChildPeer {
public:
    virtual ~IChildPeer() = default;
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    // A disabled child takes no input and shows itself greyed as the toolkit does.
    virtual void SetEnabled(bool enabled) = 0;
    // True gives the child the keyboard focus of its window; false hands it back to the window
    // itself, if the child had it.
    virtual void SetFocused(bool focused) = 0;
    virtual void SetFont(const TFontSpec& font, TColor color) = 0;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// One item of a read-only text view's context menu: its caption, & before the access key, and the shortcut
// shown beside it ("Ctrl+C"), which the view carries out by itself.
struct TTextViewMenuItem {
    std::string Caption;
    std::string Shortcut;
};

// What a text view knows of its text as its menu opens: the text's length and the selection's two ends, in
// the view's own units (characters, UTF-16 units, a line break as one or two), alike for all three.
struct TTextSelectionFacts {
    std::size_t Length = 0;
    std::size_t SelStart = 0;
    std::size_t SelEnd = 0;
};

// Which of the menu's items can be chosen now; the others are shown greyed.
struct TTextViewMenuState {
    bool Copy = false;
    bool SelectAll = false;
};

// The context menu a read-only text view offers instead of the toolkit's own: copying the selection and
// selecting the whole text. An editable view keeps the toolkit's.
struct TTextViewMenu {
    TTextViewMenuItem Copy;
    TTextViewMenuItem SelectAll;
    // Which items can be chosen with the view's text and selection as they are: decided by the framework
    // (Memo.cpp), shown by the view as it opens the menu.
    TTextViewMenuState StateFor(const TTextSelectionFacts& facts) const;
};

// A native multi-line plain-text view (a memo). The framework sets everything before the first
// SetVisible and seldom afterwards, so a toolkit whose control fixes some of these at creation (scroll
// bars, wrapping) may remake it on a change, keeping the text.
class ITextViewPeer : public IChildPeer {
public:
    virtual void SetColor(TColor background) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    // Scroll bars that are not asked for are never shown; without word wrap the view still follows
    // the caret sideways.
    virtual void SetScrollBars(TScrollStyle bars) = 0;
    virtual void SetWordWrap(bool wrap) = 0;
    // Replaces the whole text; each line is UTF-8 without its line break.
    virtual void SetLines(const std::vector<std::string>& lines) = 0;
    // What the context menu of a read-only view says, in the program's language.
    virtual void SetMenu(const TTextViewMenu& menu) = 0;
};

// One top-level window of the toolkit. Its client area shows the backing surface the framework
// owns, except where native child windows (made by this peer) lie on top of it: those the toolkit
// draws itself. Apart from the children the backend draws nothing of its own into the window.
class IWindowPeer {
public:
    virtual ~IWindowPeer() = default;
    virtual void SetTitle(const std::string& title) = 0;
    // The window's (and taskbar entry's) icon.
    virtual void SetIcon(const TSurface& icon) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Device pixels per logical pixel of the screen the window is on now (1.25, 1.5, 2 on scaled
    // screens). Sizes, positions and input stay in logical pixels; only the backing surface is in
    // device pixels, and Present and Invalidate take logical rectangles whose device pixels are
    // those DeviceScale.h maps them to.
    virtual double PixelRatio() const { return 1.0; }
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
    // windows from taking the focus and brings this one forward when they are clicked. owner is the
    // window the dialog was opened from (null: none), which it stays in front of and whose taskbar
    // entry it shares; the framework chooses it, the backend only ties the two together. Both are
    // undone by SetModal(false, nullptr) after the showing.
    virtual void SetModal(bool modal, IWindowPeer* owner) = 0;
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
    // A native text view as a child of this window, hidden until SetVisible. It must not outlive the
    // peer. Its state (text, scroll position, selection) lasts while the window is hidden and shown.
    virtual std::unique_ptr<ITextViewPeer> CreateTextView(IChildSink& sink) = 0;
    // Tells assistive technology that something changed about child index of the window's accessible
    // source, or about the window itself for index -1. A backend without assistive technology ignores it.
    virtual void AccessibleEvent(int index, TAccessibleEvent event) {
        (void)index;
        (void)event;
    }
};

// The toolkit as a whole: windows, the event loop, the clock behind the timers and text rendering.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    // backing is the framework-owned surface the window shows, in device pixels at the ratio the
    // peer reports; it outlives the peer and may be resized by the framework (before SetClientSize,
    // and when the ratio changes).
    virtual std::unique_ptr<IWindowPeer> CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                                      const TSurface& backing) = 0;
    // The whole primary screen, desktop panels included.
    virtual TRect ScreenRect() const = 0;
    // The part of the primary screen that windows may cover: the whole screen less the desktop's panels.
    // The default is the whole screen, for a backend that cannot tell.
    virtual TRect WorkArea() const { return ScreenRect(); }
    // The platform's text renderer, made at the first call and owned by the platform for its whole life.
    // The program block hands it to the application, which lends it to every canvas while it lives; the
    // native children of this platform's windows (text views) take their faces from it. Throws, naming
    // the real cause and file, when the fonts cannot be loaded.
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
    // The default writes it to standard error; a backend with windows shows a message box as well, kept in
    // front of owner: the window the framework chose (the active form's), or none (at start-up).
    virtual void ShowError(const std::string& title, const std::string& message, IWindowPeer* owner);
};
