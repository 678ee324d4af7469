// The screenless backend: virtual time and posted events, for tests and benchmarks.
#include "platform/null/NullPlatform.h"

#include <algorithm>
#include <stdexcept>

// Runs windows, events and timers without a screen, on a clock that moves only when AdvanceTime,
// JumpTime or RunLoop moves it. Posted events go before the single pending wakeup, and pending
// paints are delivered between steps. Windows and text views belong to their creators; the
// platform and the window keep plain pointers, which the destructors withdraw.
TNullPlatform::TNullPlatform() = default;
TNullPlatform::~TNullPlatform() = default;

std::unique_ptr<IWindowPeer> TNullPlatform::CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                                         const TSurface& backing) {
    auto peer = std::make_unique<TNullWindowPeer>(*this, sink, spec, backing);
    FWindows.push_back(peer.get());
    return peer;
}

void TNullPlatform::Forget(TNullWindowPeer* peer) { std::erase(FWindows, peer); }

void TNullPlatform::ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) {
    FWakeupDue = dueMs;
    // There is one slot: a new wakeup replaces the old one, and a negative time cancels it.
    FOnWakeup = dueMs < 0 ? nullptr : std::move(onDue);
}

void TNullPlatform::FlushPaints() {
    for (TNullWindowPeer* w : std::vector<TNullWindowPeer*>(FWindows)) w->FlushPaint();
}

void TNullPlatform::AdvanceTime(std::int64_t ms) {
    const std::int64_t target = FNowMs + ms;
    while (FOnWakeup && FWakeupDue <= target) {
        // An overdue wakeup must not turn the clock back.
        FNowMs = std::max(FNowMs, FWakeupDue);
        // The slot is emptied before the call, so the callback can schedule its successor. One
        // that repeats every 30 ms runs at 30, 60 and 90 when time advances from 0 to 100.
        auto wake = std::move(FOnWakeup);
        FOnWakeup = nullptr;
        FWakeupDue = -1;
        wake();
        FlushPaints();
    }
    FNowMs = target;
    FlushPaints();
}

void TNullPlatform::JumpTime(std::int64_t ms) {
    // The clock leaps first, so a wakeup due at 30 sees 100 after a jump of 100 from 0;
    // AdvanceTime would show it 30.
    FNowMs += ms;
    AdvanceTime(0);
}

void TNullPlatform::RunLoop(const std::function<bool()>& keepRunning) {
    // Timers alone never end a loop: a day of virtual time without any posted event means it never will.
    constexpr std::int64_t Patience = 24 * 3600 * 1000;
    std::int64_t idleSince = FNowMs;
    while (keepRunning()) {
        FlushPaints();
        if (!FPosted.empty()) {
            auto event = std::move(FPosted.front());
            FPosted.pop_front();
            event();
            // Only posted events restart the patience; wakeups do not.
            idleSince = FNowMs;
            continue;
        }
        if (!FOnWakeup) throw std::logic_error("The event loop would wait for ever: nothing is posted or scheduled");
        if (FNowMs - idleSince > Patience) throw std::logic_error("The event loop runs for ever on timers alone");
        AdvanceTime(std::max<std::int64_t>(0, FWakeupDue - FNowMs));
    }
    FlushPaints();
}

void TNullPlatform::ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) {
    FErrors.push_back(title + ": " + message);
    FErrorOwners.push_back(owner);
}

TNullWindowPeer::TNullWindowPeer(TNullPlatform& platform, IWindowSink& sink, const TWindowSpec& spec,
                                 const TSurface& backing)
    : Sink(sink), Backing(backing), Spec(spec), Title(spec.Title), ClientSize{spec.ClientWidth, spec.ClientHeight},
      FPlatform(platform) {}

TNullWindowPeer::~TNullWindowPeer() {
    // A view may outlive its window; the null pointer tells it so.
    for (TNullTextView* child : FChildren) child->Window = nullptr;
    FPlatform.Forget(this);
}

std::unique_ptr<ITextViewPeer> TNullWindowPeer::CreateTextView(IChildSink& sink) {
    auto child = std::make_unique<TNullTextView>(*this, sink);
    FChildren.push_back(child.get());
    return child;
}

void TNullWindowPeer::Forget(TNullTextView* child) {
    std::erase(FChildren, child);
    if (FocusedChild == child) FocusedChild = nullptr;
}

void TNullWindowPeer::FlushPaint() {
    if (Pending.IsEmpty()) return;
    const TRect region = Pending;
    // Cleared before painting, so that an area added during the paint waits for the next flush
    // instead of being lost.
    Pending = {};
    Sink.PeerPaint(region);
}

void TNullWindowPeer::PlaceBySystem(TPoint pos, const TRect& margins) {
    Pos = pos;
    Margins = margins;
    Sink.PeerPlaced(pos, margins);
}

TNullTextView::~TNullTextView() {
    if (Window) Window->Forget(this);
}

void TNullTextView::SetFocused(bool focused) {
    if (!Window) return;
    if (focused) Window->FocusedChild = this;
    else if (Window->FocusedChild == this) Window->FocusedChild = nullptr;
}

void TNullTextView::PressKey(std::uint16_t vk, TShiftState shift) {
    if (!Focused() || !Visible || !Enabled || !Window->InputEnabled) return;
    // Other keys are dropped without reaching the sink.
    if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) Sink.ChildKeyDown(vk, shift);
}

void TNullTextView::ClickInto() {
    if (!Window || !Visible || !Enabled || !Window->InputEnabled) return;
    const bool hadFocus = Focused();
    // Focus moves before the sink hears of it, and a click into an already focused view reports
    // nothing.
    Window->FocusedChild = this;
    if (!hadFocus) Sink.ChildFocused();
}
