// A backend without a screen: windows are records, time is virtual, and events are posted by tests.
#pragma once

#include "framework/Platform.h"
#include "platform/null/NullGlyphs.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TNullWindowPeer;
class TNullTextView;

class TNullPlatform : public IPlatform {
public:
    TNullPlatform();
    ~TNullPlatform() override;

    std::unique_ptr<IWindowPeer> CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                              const TSurface& backing) override;
    TRect ScreenRect() const override { return FScreenRect; }
    // The screen unless SetWorkArea chose less.
    TRect WorkArea() const override { return FWorkArea.IsEmpty() ? FScreenRect : FWorkArea; }
    // Box glyphs of its own; a test that wants other glyphs hands them to its application instead.
    IGlyphRenderer& Glyphs() override { return FGlyphs; }
    std::int64_t NowMs() const override { return FNowMs; }
    void ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) override;
    // Runs posted events, pending repaints and due timers in order; when nothing is left but timers, the
    // virtual clock jumps to the next one. Throws when the loop would wait for ever.
    void RunLoop(const std::function<bool()>& keepRunning) override;
    void WakeUp() override {}
    void ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) override;

    // Test controls.
    void SetScreenRect(const TRect& screen) { FScreenRect = screen; }
    void SetWorkArea(const TRect& area) { FWorkArea = area; }
    // Queues an event for the event loop (input, a click, anything that would come from outside).
    void Post(std::function<void()> event) { FPosted.push_back(std::move(event)); }
    // Moves the clock forward, firing each timer at its due moment, and runs pending repaints.
    void AdvanceTime(std::int64_t ms);
    // Moves the clock forward in one jump, as when the program was busy for that long: the wake-up
    // comes only afterwards, late, however many of its moments passed meanwhile.
    void JumpTime(std::int64_t ms);
    // Runs pending repaints of every window, as a toolkit does before it waits for events.
    void FlushPaints();
    // The moment the next timer wake-up is asked for, -1 when none is.
    std::int64_t WakeupDueMs() const { return FOnWakeup ? FWakeupDue : -1; }
    const std::vector<std::string>& Errors() const { return FErrors; }
    // The owner each error was shown with, in the same order.
    const std::vector<IWindowPeer*>& ErrorOwners() const { return FErrorOwners; }
    const std::vector<TNullWindowPeer*>& Windows() const { return FWindows; }
    void Forget(TNullWindowPeer* peer);

private:
    TNullGlyphRenderer FGlyphs;
    TRect FScreenRect{0, 0, 1024, 768};
    TRect FWorkArea;  // empty: the whole screen
    std::int64_t FNowMs = 0;
    std::int64_t FWakeupDue = -1;
    std::function<void()> FOnWakeup;
    std::deque<std::function<void()>> FPosted;
    std::vector<std::string> FErrors;
    std::vector<IWindowPeer*> FErrorOwners;
    std::vector<TNullWindowPeer*> FWindows;
};

// A window that exists only as its state. What the screen would show is the backing surface itself.
class TNullWindowPeer : public IWindowPeer {
public:
    TNullWindowPeer(TNullPlatform& platform, IWindowSink& sink, const TWindowSpec& spec, const TSurface& backing);
    ~TNullWindowPeer() override;

    void SetTitle(const std::string& title) override { Title = title; }
    void SetIcon(const TSurface& icon) override { IconSize = {icon.Width(), icon.Height()}; }
    void SetClientSize(int width, int height) override { ClientSize = {width, height}; }
    void MoveTo(TPoint screenPos) override { Pos = screenPos; }
    TPoint Position() const override { return Pos; }
    TRect FrameMargins() const override { return Margins; }
    void Show() override { Shown = true; }
    void Hide() override { Shown = false; }
    bool IsShown() const override { return Shown; }
    void SetInputEnabled(bool enabled) override { InputEnabled = enabled; }
    void SetModal(bool modal, IWindowPeer* owner) override {
        Modal = modal;
        ModalOwner = owner;
    }
    void Activate() override { ++Activations; }
    void Invalidate(const TRect& region) override { Pending = Pending.Union(region); }
    void Present(const TRect& region) override {
        Presented = Presented.Union(region);
        LastPresent = region;
        ++PresentCount;
    }
    bool CanPlaceItself() const override { return PlacesItself; }
    void StartSystemMove() override { ++SystemMoves; }
    std::unique_ptr<ITextViewPeer> CreateTextView(IChildSink& sink) override;
    void AccessibleEvent(int index, TAccessibleEvent event) override { AccessibleEvents.push_back({index, event}); }

    // Runs the framework's repaint of whatever was invalidated.
    void FlushPaint();
    // What the window system does on its own: moves the window, or gives it a frame of these margins.
    void PlaceBySystem(TPoint pos, const TRect& margins);
    // The native children alive now, in order of creation.
    const std::vector<TNullTextView*>& Children() const { return FChildren; }
    void Forget(TNullTextView* child);

    IWindowSink& Sink;
    const TSurface& Backing;
    TWindowSpec Spec;
    std::string Title;
    TSize IconSize;
    TSize ClientSize;
    TPoint Pos;
    TRect Margins;
    bool Shown = false;
    bool InputEnabled = true;
    bool Modal = false;
    IWindowPeer* ModalOwner = nullptr;  // what the last SetModal tied the window to
    int Activations = 0;
    int SystemMoves = 0;
    bool PlacesItself = true;  // false plays a Wayland session
    TRect Pending;
    TRect Presented;     // everything put on screen, as one rectangle
    TRect LastPresent;
    int PresentCount = 0;
    // The child holding the keyboard focus, or nullptr when the window itself has it.
    TNullTextView* FocusedChild = nullptr;
    // What was told to assistive technology: the child's index (-1 for the window) and the event.
    struct TAccessibleReport {
        int Index;
        TAccessibleEvent Event;
        friend bool operator==(const TAccessibleReport&, const TAccessibleReport&) = default;
    };
    std::vector<TAccessibleReport> AccessibleEvents;

private:
    TNullPlatform& FPlatform;
    std::vector<TNullTextView*> FChildren;
};

// A native text view that exists only as its recorded state. Tests play the user through
// PressKey and ClickInto, which reach the control the way a toolkit's view would.
class TNullTextView : public ITextViewPeer {
public:
    TNullTextView(TNullWindowPeer& window, IChildSink& sink) : Window(&window), Sink(sink) {}
    ~TNullTextView() override;

    void SetBounds(const TRect& bounds) override { Bounds = bounds; }
    void SetVisible(bool visible) override { Visible = visible; }
    void SetEnabled(bool enabled) override { Enabled = enabled; }
    void SetFocused(bool focused) override;
    void SetFont(const TFontSpec& font, TColor color) override {
        Font = font;
        TextColor = color;
    }
    void SetColor(TColor background) override { Color = background; }
    void SetReadOnly(bool readOnly) override { ReadOnly = readOnly; }
    void SetScrollBars(TScrollStyle bars) override { ScrollBars = bars; }
    void SetWordWrap(bool wrap) override { WordWrap = wrap; }
    void SetLines(const std::vector<std::string>& lines) override {
        Lines = lines;
        ++LineHandovers;
    }
    void SetMenu(const TTextViewMenu& menu) override { Menu = menu; }

    bool Focused() const { return Window && Window->FocusedChild == this; }
    // A key the view hands back to its control (Tab, Enter, Escape); other keys stay in the view.
    void PressKey(std::uint16_t vk, TShiftState shift = 0);
    // A click into the view: it takes the focus, as a toolkit's view does, and tells its control.
    void ClickInto();

    TNullWindowPeer* Window;  // null once the window is gone
    IChildSink& Sink;
    TRect Bounds;
    bool Visible = false;
    bool Enabled = true;
    TFontSpec Font;
    TColor TextColor = clBlack;
    TColor Color = clWhite;
    bool ReadOnly = false;
    TScrollStyle ScrollBars = TScrollStyle::ssNone;
    bool WordWrap = true;
    std::vector<std::string> Lines;
    int LineHandovers = 0;  // how often the whole text was handed over
    TTextViewMenu Menu;
};
