// The storm: random input to the three windows through their own entry points, ticks of the virtual
// clock in between, and the program's invariants checked after every event.
#include "tests/storm/Storm.h"

#include "controls/enhanced.h"
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Smira1Quotes.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "framework/Memo.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

// The seed alone picks the ending, so repeating a seed repeats the way the round closes. Seeds a
// multiple of four apart end alike: 5 and 9 both give value 1.
TFinalClose FinalCloseFor(std::uint32_t seed) { return static_cast<TFinalClose>(seed % 4); }

const char* FinalCloseName(TFinalClose close) {
    switch (close) {
    case TFinalClose::ButtonClick: return "button click";
    case TFinalClose::Enter: return "Enter";
    case TFinalClose::CloseRequest: return "close request";
    case TFinalClose::Destroyed: return "window destroyed";
    }
    // Reached only by a value outside the four cases above.
    return "?";
}

namespace {

// Thrown by the invariant checks; caught by the step that delivered the event.
struct TBroken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One step of a gesture. A click or a drag is queued as several of these, and Step delivers them
// one at a time with the invariants checked in between.
struct TEvent {
    TCustomForm* Target = nullptr;  // null for a tick of the clock
    std::string Kind;               // what kind of event, for the statistics of how dialogs closed
    std::string Detail;             // the event in full, for a failure report
    // Runs long after the function that queued it has returned, so the closures capture the form,
    // points and flags by value.
    std::function<void()> Deliver;
};

std::string PointText(TPoint p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; }

const char* ButtonName(TMouseButton b) {
    return b == TMouseButton::mbLeft ? "left" : b == TMouseButton::mbRight ? "right" : "middle";
}

// The bit a held button has in a TShiftState. The grab maps keep these bits or'ed together, so
// with two buttons held each can be released on its own.
TShiftState ButtonFlag(TMouseButton b) {
    return b == TMouseButton::mbLeft ? ssLeft : b == TMouseButton::mbRight ? ssRight : ssMiddle;
}

class TStorm {
public:
    explicit TStorm(const TStormPlan& plan);
    TStormResult Run();

private:
    // Random choices, all from the round's one generator.
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRandom); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(FRandom); }
    // Between includes both its ends, hence the size less one. The list must not be empty, since
    // the range would then run from 0 to -1. An entry listed twice is twice as likely.
    template <typename T>
    const T& OneOf(const std::vector<T>& items) { return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))]; }

    void Step();
    void Generate();
    void Finish();
    void Deliver(TEvent& event);
    void Check();
    void NoteTransitions();
    void Fail(const std::string& what);

    TCustomForm* Front() const;
    bool OnScreen(TCustomForm* form) const;
    TPoint PointOn(TCustomForm* form);
    // A left release that would click the portrait window's button ends the program: the storm keeps
    // those for its very end.
    TPoint KeepProgramAlive(TCustomForm* form, TMouseButton button, TPoint p) const;

    // Input as the toolkit hands it out: to the form's window, or to a native child (the memo's text
    // view) where the pointer or the keyboard focus is in the child.
    TNullTextView* ChildAt(TCustomForm* f, TPoint p) const;
    TNullTextView* FocusedChild(TCustomForm* f) const;
    void MouseDown(TCustomForm* f, TMouseButton b, TShiftState shift, TPoint p, bool doubleClick);
    void MouseMove(TCustomForm* f, TShiftState shift, TPoint p);
    void MouseUp(TCustomForm* f, TMouseButton b, TPoint p);
    void KeyDown(TCustomForm* f, std::uint16_t vk, TShiftState shift);
    void KeyUp(TCustomForm* f, std::uint16_t vk, TShiftState shift);
    void Char(TCustomForm* f, char32_t ch, bool alt, bool repeat = false);
    void CheckMemo();

    // Appends to the queue and delivers nothing itself; the events reach the window in the order
    // they were queued.
    void Queue(TCustomForm* target, std::string kind, std::string detail, std::function<void()> deliver);
    void QueueClick(TCustomForm* f, TMouseButton b, TPoint p);
    void QueueDoubleClick(TCustomForm* f, TPoint p);
    void QueueDrag(TCustomForm* f);
    void QueueHover(TCustomForm* f);
    void QueueKey(TCustomForm* f);
    void QueueAccelerator(TCustomForm* f);
    void QueueChar(TCustomForm* f);
    void QueueWindowSystem(TCustomForm* f);
    void QueueTick();

    // Declared before FProgram, whose seed function reads it.
    TStormPlan FPlan;
    // Seeded once in the constructor. An extra draw anywhere shifts all the choices after it, so a
    // change to the generating code gives old seeds different rounds.
    std::mt19937 FRandom;
    // The order of the aphorisms follows the round's seed, so a failing round repeats exactly.
    TNullApplication FProgram{nullptr, [this] { return FPlan.Seed * 2654435761u; }};
    // These two refer into FProgram and so have to stay declared after it.
    TNullPlatform& FPlatform = FProgram.Platform;
    TApplication& FApp = FProgram.App;
    TStormResult FResult;
    // What is left of the current gesture. Step makes new events only when this is empty, so
    // gestures never interleave.
    std::deque<TEvent> FQueue;
    std::deque<std::string> FRecent;  // the last events delivered, newest last
    // The kind of the event delivered last; NoteTransitions credits it with any dialog found
    // closed.
    std::string FLastKind = "start";
    TQuoteOrder FInitialOrder{};
    bool FWayland = false;  // windows cannot place themselves this round
    TRect FDialogMargins;   // the frame the window system gives a dialog this round
    int FWidestJokes = 0;   // the jokes dialog's widest outer width so far
    // Set just before the event that should end the program acts. From then on the invariants are
    // no longer checked, and a step that finds nothing left to deliver is a failure.
    bool FFinalDelivered = false;
    // The counts come from the handlers the constructor wraps around the form's own. WasVisible is
    // the state NoteTransitions saw last, against which it detects an opening or a closing.
    struct TDialogWatch {
        TCustomForm* Form;
        std::string Name;
        int Activations = 0;
        int Deactivations = 0;
        bool WasVisible = false;
    };
    // Filled once in the constructor and never resized, as the wrapped handlers find their entry
    // by its index.
    std::vector<TDialogWatch> FDialogs;
    // Mouse buttons held since a press that went to the form's window or to a child view: the
    // toolkit sends the rest of the gesture where the press went.
    std::map<TCustomForm*, TShiftState> FFormGrab;
    std::map<TCustomForm*, TShiftState> FChildGrab;
};

// Builds the program and then hooks into it: the forms must exist before their order can be read
// and their handlers wrapped.
TStorm::TStorm(const TStormPlan& plan) : FPlan(plan), FRandom(plan.Seed) {
    FPlatform.SetScreenRect({0, 0, 1024, 768});
    // This flag lives outside the storm, so an earlier round in the same process could have left
    // it set. It is reset before the forms are created.
    Image1Next = false;  // as at the program's start
    CreateProgramForms(FApp);
    FInitialOrder = SmiraForm->Order();

    FWayland = Chance(0.25);
    // The margins a dialog gets when the window system places it; the first choice is a window
    // without any frame.
    const std::vector<TRect> frames = {{0, 0, 0, 0}, {3, 22, 3, 3}, {4, 24, 4, 4}};
    FDialogMargins = OneOf(frames);

    FDialogs = {{Venovani, "Venovani"}, {Usmevy, "Usmevy"}};
    for (std::size_t i = 0; i < FDialogs.size(); ++i) {
        TCustomForm* form = FDialogs[i].Form;
        // The form's own handlers are copied before they are replaced. The wrappers count first
        // and then call the copy, if there was one, so the program behaves as it would without the
        // storm.
        const TNotifyEvent activate = form->OnActivate;
        const TNotifyEvent deactivate = form->OnDeactivate;
        form->OnActivate = [this, i, activate](TObject* sender) {
            ++FDialogs[i].Activations;
            if (activate) activate(sender);
        };
        form->OnDeactivate = [this, i, deactivate](TObject* sender) {
            ++FDialogs[i].Deactivations;
            if (deactivate) deactivate(sender);
        };
    }
}

// Checks the starting order, posts the first step and hands control to the program's event loop;
// from there each step posts the next. When the loop returns, the end state is judged here,
// because the last event is not followed by a Check.
TStormResult TStorm::Run() {
    FResult.Close = FinalCloseFor(FPlan.Seed);
    {
        const auto& order = FInitialOrder;
        std::vector<int> sorted(order.begin(), order.end());
        std::sort(sorted.begin(), sorted.end());
        // Once sorted, entry i must be i, which holds only if each of 0 to 52 occurs once. With 7
        // twice and 8 absent, for example, position 8 would hold 7.
        for (int i = 0; i < 53; ++i)
            if (sorted[static_cast<std::size_t>(i)] != i || order[0] != 0) {
                Fail("the order of the aphorisms is no permutation opening with 0");
                return FResult;
            }
    }
    FPlatform.Post([this] { Step(); });
    try {
        FApp.Run();
    } catch (const std::exception& e) {
        Fail(std::string("the event loop gave up: ") + e.what());
    }
    // The tests from here on look only at rounds that have not failed yet, so that a consequence
    // of a failure does not hide its cause.
    if (FResult.Failure.empty() && !FApp.Terminated()) Fail("the event loop ended but the program did not");
    if (FResult.Failure.empty() && !FPlatform.Errors().empty()) Fail("reported an error: " + FPlatform.Errors().front());
    for (const TDialogWatch& d : FDialogs)
        if (FResult.Failure.empty() && (d.Form->Visible() || d.Activations != d.Deactivations))
            Fail(d.Name + " is left open or unpaired at the end: activated " + std::to_string(d.Activations) +
                 " times, deactivated " + std::to_string(d.Deactivations));
    FResult.SimulatedMs = FPlatform.NowMs();
    return FResult;
}

// Keeps the first failure and ignores later ones. It does not throw: it asks the program to
// terminate and returns, so the caller has to stop by itself.
void TStorm::Fail(const std::string& what) {
    if (!FResult.Failure.empty()) return;
    std::string report = what + "\n  after " + std::to_string(FResult.Events) + " events, at " +
                         std::to_string(FPlatform.NowMs()) + " ms of virtual time; the last events:";
    for (const std::string& e : FRecent) report += "\n    " + e;
    FResult.Failure = report;
    FApp.Terminate();
}

// The window that should have the input: an open dialog, else the portrait window. Were both
// dialogs visible, the one listed first in FDialogs would be taken.
TCustomForm* TStorm::Front() const {
    for (const TDialogWatch& d : FDialogs)
        if (d.Form->Visible()) return d.Form;
    return SmiraForm;
}

// A form may have no peer at all, so that is tested before the peer is asked.
bool TStorm::OnScreen(TCustomForm* form) const { return form->Peer() && form->Peer()->IsShown(); }

// Delivers one event per turn of the event loop. If the event opens a dialog, later steps run
// inside that dialog's loop while this call is still waiting in Deliver, and its own Check comes
// only after the dialog has closed. An exception from the program or from a check becomes the
// round's failure here.
void TStorm::Step() {
    // A step posted before the end may still arrive after it. Returning without posting another
    // ends the chain.
    if (!FResult.Failure.empty() || FApp.Terminated()) return;
    try {
        // Changes since the last look are credited before Deliver overwrites FLastKind.
        NoteTransitions();
        if (FFinalDelivered && FQueue.empty()) {
            Fail(std::string("closing the portrait window by ") + FinalCloseName(FResult.Close) +
                 " did not end the program");
            return;
        }
        // A loop because Generate may queue nothing, as when it draws a close request for the
        // portrait window. The round goes on until both minimums are met, the number of events and
        // the virtual time.
        while (FQueue.empty()) {
            const bool enough = FResult.Events >= FPlan.MinEvents && FPlatform.NowMs() >= FPlan.MinSimulatedMs;
            if (enough) Finish();
            else Generate();
        }
        // Moved out of the queue before delivery, since steps in a nested loop take from the same
        // queue and add to it while this event is still running.
        TEvent event = std::move(FQueue.front());
        FQueue.pop_front();
        // Posted before delivering: when the event opens a dialog, its own loop carries the storm on.
        FPlatform.Post([this] { Step(); });
        Deliver(event);
        // Check fails if the program has terminated, which is just what the final event should
        // bring about. The flag also covers an outer step that resumes after the final event was
        // delivered in a dialog's loop.
        if (!FFinalDelivered) Check();
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

void TStorm::Deliver(TEvent& event) {
    // The backend delivers nothing to a window that is not on screen (a dialog closed by an earlier
    // event of the same gesture, a window destroyed from outside).
    if (event.Target && !OnScreen(event.Target)) return;
    // Set again before each event because windows can be created during the round, and a new one
    // has to follow the round's choice too.
    for (TNullWindowPeer* w : FPlatform.Windows()) w->PlacesItself = !FWayland;
    // Recorded before the event acts: if it opens or closes a dialog, steps in nested loops
    // already look at these values.
    FLastKind = event.Kind;
    FRecent.push_back(event.Detail);
    if (FRecent.size() > 16) FRecent.pop_front();
    ++FResult.Events;
    // Reports the first event and then every ProgressEvery-th: with 1000 that is events 1, 1000,
    // 2000 and so on. With 0 only the first is reported, and the test in front keeps the remainder
    // from dividing by zero.
    if (FPlan.OnProgress && (FResult.Events == 1 || (FPlan.ProgressEvery > 0 && FResult.Events % FPlan.ProgressEvery == 0)))
        FPlan.OnProgress(FResult.Events, FPlatform.NowMs());
    event.Deliver();
}

// Counts openings and closings by comparing each dialog with its state at the previous call. Both
// Step, before delivering, and Check, after it, call this, so a closing is charged to the event
// that was delivered last.
void TStorm::NoteTransitions() {
    for (TDialogWatch& d : FDialogs) {
        const bool visible = d.Form->Visible();
        if (visible == d.WasVisible) continue;
        d.WasVisible = visible;
        if (visible) {
            ++FResult.Openings[d.Name];
        } else {
            ++FResult.Closings[d.Name][FLastKind];
            // Deliver drops events for a closed dialog, so the release of a button still held
            // would never arrive. A grab left over would misdirect the mouse at the next opening.
            FFormGrab.erase(d.Form);
            FChildGrab.erase(d.Form);
        }
    }
}

// Throws TBroken at the first invariant that does not hold, and Step turns that into the failure
// report.
void TStorm::Check() {
    NoteTransitions();
    auto require = [](bool ok, const std::string& what) {
        if (!ok) throw TBroken(what);
    };
    if (FApp.Terminated()) throw TBroken("the program ended on its own");
    // The message is built even when the check passes, so front() must be guarded here as well: it
    // may not be called on an empty list.
    require(FPlatform.Errors().empty(), "reported an error: " + (FPlatform.Errors().empty() ? "" : FPlatform.Errors().front()));

    TSmiraForm& main = *SmiraForm;
    const int frame = main.Frame();
    // During a run any of the six frames may show. At rest only the two ends are valid, each with
    // its own direction: frame 1 when not going back, frame 6 when going back.
    if (main.Smiling())
        require(frame >= 1 && frame <= 6, "smile frame " + std::to_string(frame) + " during a run");
    else
        require((frame == 1 && !main.Backward()) || (frame == 6 && main.Backward()),
                "at rest on frame " + std::to_string(frame) + (main.Backward() ? " going back" : " going on"));
    require(main.QuotePos() <= 52, "quote cursor " + std::to_string(main.QuotePos()));
    require(main.Order() == FInitialOrder, "the order of the aphorisms changed");
    // The cursor is one past the aphorism shown, and adding 52 modulo 53 steps back by one with
    // wraparound: cursor 5 gives place 4, and cursor 0 gives place 52.
    const std::uint8_t shown = main.Order()[(main.QuotePos() + 52) % 53];
    require(main.QuoteText() == Quotes[shown], "the text shown is not aphorism " + std::to_string(shown));
    // While the text is still growing its size is not judged.
    if (!main.Growing()) {
        // Settled: the panel's font is the size reached, and the aphorism must fit the panel at it.
        const TSize extent = MultiLineTextExtent(main.QuoteBitmap().Canvas(), main.QuoteText());
        require(extent.cx <= 214 && extent.cy <= 128,
                "aphorism " + std::to_string(shown) + " settled at " + std::to_string(main.FontSize()) + " pt measures " +
                    std::to_string(extent.cx) + "x" + std::to_string(extent.cy));
    }

    // No event may change the height of these buttons; the owner's name in the message tells which
    // window is concerned.
    for (TKelanButton* b : {SmiraForm->KelanButton1, Venovani->KelanButton1, Usmevy->KelanButton1})
        require(b->Height() == 41, b->Owner()->Name() + "'s button is " + std::to_string(b->Height()) + " high");

    // Each opening brings one activation and each closing one deactivation. A dialog open for the
    // third time has 3 and 2, and once closed 3 and 3.
    for (const TDialogWatch& d : FDialogs) {
        const int open = d.Form->Visible() ? 1 : 0;
        require(d.Activations == d.Deactivations + open,
                d.Name + " activated " + std::to_string(d.Activations) + " times, deactivated " +
                    std::to_string(d.Deactivations) + (open ? " times, open" : " times, closed"));
    }
    // The dog wraps to the outer width the dialog has at that moment. A window made anew (after one
    // was destroyed from outside) has no frame until the window system gives it one, so the bound is
    // the widest the dialog has been.
    FWidestJokes = std::max(FWidestJokes, Usmevy->Width());
    const int dog = Usmevy->AnimatedBitmap1->Left();
    require(dog >= -80 && dog <= FWidestJokes,
            "the dog at " + std::to_string(dog) + " in a dialog at most " + std::to_string(FWidestJokes) + " wide");
    require(Usmevy->Timer1->Enabled() == Usmevy->Visible(), "the dog's timer runs while the dialog is closed, or stands while it is open");

    CheckMemo();

    TCustomForm* front = Front();
    // The portrait window must accept input exactly when no dialog is open. Both directions are
    // checked: input left on behind a dialog, and input not restored after one.
    auto* mainPeer = static_cast<TNullWindowPeer*>(main.Peer());
    require(mainPeer && mainPeer->InputEnabled == (front == &main), "the portrait window takes input behind a dialog, or none without one");
    require(FApp.ActiveForm() == front, "the active window is not the one in front");
}

// ---- Delivering input ------------------------------------------------------------------------------

TNullTextView* TStorm::ChildAt(TCustomForm* f, TPoint p) const {
    // The form must have a peer here and in FocusedChild. Deliver ensures that for queued events,
    // as it skips windows that are not on screen.
    auto* peer = static_cast<TNullWindowPeer*>(f->Peer());
    for (TNullTextView* child : peer->Children())
        if (child->Visible && child->Bounds.Contains(p.X, p.Y)) return child;
    return nullptr;
}

TNullTextView* TStorm::FocusedChild(TCustomForm* f) const { return static_cast<TNullWindowPeer*>(f->Peer())->FocusedChild; }

// Sends a press where the toolkit would. While the form holds a button, further presses go to it
// even over the child; otherwise a press over the child, or one made while the child holds a
// button, belongs to the child.
void TStorm::MouseDown(TCustomForm* f, TMouseButton b, TShiftState shift, TPoint p, bool doubleClick) {
    TShiftState& form = FFormGrab[f];
    TShiftState& child = FChildGrab[f];
    if (!form && (child || ChildAt(f, p))) {
        // The view selects and scrolls by itself; what the framework hears of it is the focus.
        if (!child)
            if (TNullTextView* view = ChildAt(f, p)) view->ClickInto();
        // Remembered although the form hears nothing of the press, so that the matching release is
        // withheld from it as well.
        child |= ButtonFlag(b);
        return;
    }
    // The grab is noted before the form is told, because its handler may open a dialog and with it
    // a loop that delivers more events before this call returns.
    form |= ButtonFlag(b);
    f->Input().PeerMouseDown(b, shift, p, doubleClick);
}

void TStorm::MouseMove(TCustomForm* f, TShiftState shift, TPoint p) {
    if (FChildGrab[f] || (!FFormGrab[f] && ChildAt(f, p))) return;  // a selection dragged, or a hover, in the view
    f->Input().PeerMouseMove(shift, p);
}

// A release follows its press: one that began in the child ends there. Without any grab, a release
// over the child is dropped and one elsewhere goes to the form.
void TStorm::MouseUp(TCustomForm* f, TMouseButton b, TPoint p) {
    TShiftState& form = FFormGrab[f];
    TShiftState& child = FChildGrab[f];
    if (child & ButtonFlag(b)) {
        child &= ~ButtonFlag(b);
        return;
    }
    // Read before the bit is cleared, as the release of the last held button must still reach the
    // form even when the pointer is now over the child.
    const bool formHeld = form != 0;
    form &= ~ButtonFlag(b);
    if (formHeld || !ChildAt(f, p)) f->Input().PeerMouseUp(b, 0, p);
}

// A focused child takes the key instead of the form. KeyUp and Char go by the same test, but there
// the child's share is simply dropped.
void TStorm::KeyDown(TCustomForm* f, std::uint16_t vk, TShiftState shift) {
    if (TNullTextView* view = FocusedChild(f)) view->PressKey(vk, shift);
    else f->Input().PeerKeyDown(vk, shift);
}

void TStorm::KeyUp(TCustomForm* f, std::uint16_t vk, TShiftState shift) {
    if (!FocusedChild(f)) f->Input().PeerKeyUp(vk, shift);
}

void TStorm::Char(TCustomForm* f, char32_t ch, bool alt, bool repeat) {
    if (!FocusedChild(f)) f->Input().PeerChar(ch, alt, repeat);
}

// Compares the native text view with the memo it stands for. There is nothing to compare while the
// jokes dialog is closed or has no window.
void TStorm::CheckMemo() {
    if (!Usmevy->Visible() || !Usmevy->Peer()) return;
    const TMemo& memo = *Usmevy->Memo1;
    const auto& children = static_cast<TNullWindowPeer*>(Usmevy->Peer())->Children();
    // Exactly one child is required, which also makes front() below valid.
    if (children.size() != 1) throw TBroken("the jokes dialog has " + std::to_string(children.size()) + " native children");
    const TNullTextView& view = *children.front();
    if (!view.Visible || !view.Enabled || !view.ReadOnly || view.Bounds != memo.BoundsRect())
        throw TBroken("the memo's view is hidden, disabled, writable or misplaced");
    if (view.Lines != memo.Lines() || view.Lines.empty()) throw TBroken("the memo's view shows other lines than the memo");
    // The view keeps its scroll position and selection across openings: the text goes over once.
    if (view.LineHandovers != 1)
        throw TBroken("the jokes were handed to the memo's view " + std::to_string(view.LineHandovers) + " times");
    // Focus is compared only while the dialog is the active window; then the view must have it
    // exactly when the memo is the form's active control.
    if (Usmevy->Active() && (Usmevy->ActiveControl() == &memo) != view.Focused())
        throw TBroken(std::string("the memo's view ") + (view.Focused() ? "has" : "lacks") + " the keyboard focus while the form's " +
                      (Usmevy->ActiveControl() ? Usmevy->ActiveControl()->Name() : std::string("nothing")) + " is active");
}

// ---- Making events ---------------------------------------------------------------------------------

void TStorm::Queue(TCustomForm* target, std::string kind, std::string detail, std::function<void()> deliver) {
    // A tick has no target, so its line in the report carries no window name.
    const std::string where = target ? target->Name() + ": " : "";
    FQueue.push_back({target, std::move(kind), where + std::move(detail), std::move(deliver)});
}

// Picks a point in client coordinates: 45 in 100 on a visible control, 40 anywhere in the client
// area, and 15 from an area reaching 30 pixels beyond it on each side. With no control to aim at,
// the first share falls through to the second.
TPoint TStorm::PointOn(TCustomForm* form) {
    const int r = Between(0, 99);
    const int w = form->ClientWidth();
    const int h = form->ClientHeight();
    if (r < 45) {
        std::vector<TControl*> visible;
        for (TControl* c : form->Controls())
            if (c->Visible()) visible.push_back(c);
        // A dialog's button ends it: aim at it less often, so that dialogs stay open for a while.
        if (form != SmiraForm && visible.size() > 1 && Chance(0.75))
            std::erase_if(visible, [](TControl* c) { return dynamic_cast<TKelanButton*>(c) != nullptr; });
        // The filter above can empty the list when the visible controls are all buttons.
        if (!visible.empty()) {
            const TRect b = OneOf(visible)->BoundsRect();
            // The right and bottom edges are left out. For a control of no width or height, max
            // keeps the upper bound from falling below the lower one.
            return {Between(b.Left, std::max(b.Left, b.Right - 1)), Between(b.Top, std::max(b.Top, b.Bottom - 1))};
        }
    }
    if (r < 85) return {Between(0, w - 1), Between(0, h - 1)};
    return {Between(-30, w + 30), Between(-30, h + 30)};
}

// Applied to releases only: the press may still land on the button, so pressing it and sliding off
// is exercised without a click. Other windows, other buttons and points off the button are
// returned unchanged.
TPoint TStorm::KeepProgramAlive(TCustomForm* form, TMouseButton button, TPoint p) const {
    if (form != SmiraForm || button != TMouseButton::mbLeft) return p;
    const TRect b = SmiraForm->KelanButton1->BoundsRect();
    // The button counts its right and bottom edges as inside.
    const bool onButton = p.X >= b.Left && p.X <= b.Right && p.Y >= b.Top && p.Y <= b.Bottom;
    return onButton ? TPoint{300, 100} : p;
}

void TStorm::QueueClick(TCustomForm* f, TMouseButton b, TPoint p) {
    const TShiftState held = ButtonFlag(b);
    Queue(f, "mouse down", std::string(ButtonName(b)) + " down at " + PointText(p),
          [this, f, b, held, p] { MouseDown(f, b, held, p, false); });
    const TPoint up = KeepProgramAlive(f, b, p);
    Queue(f, "mouse up", std::string(ButtonName(b)) + " up at " + PointText(up),
          [this, f, b, up] { MouseUp(f, b, up); });
}

// Four events: down, up, down again marked as double, up. If the first click opens a dialog, the
// second half is delivered from the dialog's loop, still aimed at the window of the first click.
void TStorm::QueueDoubleClick(TCustomForm* f, TPoint p) {
    QueueClick(f, TMouseButton::mbLeft, p);
    Queue(f, "double click", "left double-click down at " + PointText(p),
          [this, f, p] { MouseDown(f, TMouseButton::mbLeft, ssLeft | ssDouble, p, true); });
    const TPoint up = KeepProgramAlive(f, TMouseButton::mbLeft, p);
    Queue(f, "mouse up", "left up at " + PointText(up),
          [this, f, up] { MouseUp(f, TMouseButton::mbLeft, up); });
}

// Each move starts from the previous point and goes up to 40 pixels along each axis, so a long
// drag can leave the window.
void TStorm::QueueDrag(TCustomForm* f) {
    const TMouseButton b = static_cast<TMouseButton>(Between(0, 2));
    const TShiftState held = ButtonFlag(b);
    TPoint p = PointOn(f);
    Queue(f, "mouse down", std::string(ButtonName(b)) + " drag from " + PointText(p),
          [this, f, b, held, p] { MouseDown(f, b, held, p, false); });
    const int moves = Between(1, 8);
    for (int i = 0; i < moves; ++i) {
        p = {p.X + Between(-40, 40), p.Y + Between(-40, 40)};
        Queue(f, "mouse move", "move holding " + std::string(ButtonName(b)) + " to " + PointText(p),
              [this, f, held, p] { MouseMove(f, held, p); });
        // Lets timers fire while the button is held.
        if (Chance(0.2)) QueueTick();
    }
    const int end = Between(0, 9);
    // One drag in ten ends this way. The grab then keeps the button until a later release of it,
    // or until the dialog closes.
    if (end == 9) return;  // the release went to some other window: never seen here
    // Another one in ten is released outside the window, to the right of and above the client
    // area.
    if (end == 8) p = {f->ClientWidth() + 50, -20};
    const TPoint up = KeepProgramAlive(f, b, p);
    Queue(f, "mouse up", std::string(ButtonName(b)) + " up at " + PointText(up),
          [this, f, b, up] { MouseUp(f, b, up); });
}

void TStorm::QueueHover(TCustomForm* f) {
    const int moves = Between(1, 4);
    for (int i = 0; i < moves; ++i) {
        const TPoint p = PointOn(f);
        Queue(f, "mouse move", "move to " + PointText(p), [this, f, p] { MouseMove(f, 0, p); });
    }
}

void TStorm::QueueKey(TCustomForm* f) {
    struct TKey {
        std::uint16_t Vk;
        const char* Name;
        char32_t Char;  // what typing it gives, 0 for none
    };
    // Enter, Escape and Tab are listed twice among the 24 entries, so each comes up with a chance
    // of 1 in 12 and the others with 1 in 24.
    static const std::vector<TKey> keys = {
        {VK_RETURN, "Enter", U'\r'}, {VK_RETURN, "Enter", U'\r'}, {VK_ESCAPE, "Escape", 0x1B}, {VK_ESCAPE, "Escape", 0x1B},
        {VK_TAB, "Tab", U'\t'},      {VK_TAB, "Tab", U'\t'},      {VK_SPACE, "Space", U' '},   {VK_LEFT, "Left", 0},
        {VK_RIGHT, "Right", 0},      {VK_UP, "Up", 0},            {VK_DOWN, "Down", 0},        {'A', "A", U'a'},
        {'B', "B", U'b'},            {'U', "U", U'u'},            {'Z', "Z", U'z'},            {33, "Page Up", 0},
        {34, "Page Down", 0},        {35, "End", 0},              {36, "Home", 0},             {115, "F4", 0},
        {112, "F1", 0},              {'C', "C", U'c'},            {46, "Delete", 0},           {8, "Backspace", 0x08},
    };
    TKey key = OneOf(keys);
    // Enter on the portrait window presses its button, which ends the program: kept for the end.
    while (f == SmiraForm && key.Vk == VK_RETURN) key = OneOf(keys);
    // Five of the nine entries are zero: more than half of the keys come without a modifier.
    static const std::vector<TShiftState> modifiers = {0, 0, 0, 0, 0, ssShift, ssCtrl, ssAlt, ssShift | ssCtrl};
    const TShiftState shift = OneOf(modifiers);
    // Enter, Escape and Tab get kinds of their own so that the statistics of closings can tell
    // them apart; all other keys share one.
    const std::string kind = key.Vk == VK_RETURN || key.Vk == VK_ESCAPE || key.Vk == VK_TAB ? std::string("key ") + key.Name : "key";
    const std::string name = std::string(key.Name) + (shift ? " with modifiers " + std::to_string(shift) : "");
    const std::uint16_t vk = key.Vk;
    Queue(f, kind, name + " down", [this, f, vk, shift] { KeyDown(f, vk, shift); });
    if (key.Char && !(shift & (ssCtrl | ssAlt)) && Chance(0.7)) {
        // Shift turns a small letter into its capital, as U+0061 less 32 is U+0041. Other
        // characters stay as they are.
        const char32_t ch = (shift & ssShift) && key.Char >= U'a' && key.Char <= U'z' ? key.Char - 32 : key.Char;
        Queue(f, "char", "typed " + std::to_string(static_cast<std::uint32_t>(ch)), [this, f, ch] { Char(f, ch, false); });
    }
    // One key in ten is never seen released, as when the focus moves away while it is held.
    if (Chance(0.9)) Queue(f, "key up", name + " up", [this, f, vk, shift] { KeyUp(f, vk, shift); });
}

// Queues the key, then its character with Alt, then the release, so the form sees both the key
// code and the letter it has to match.
void TStorm::QueueAccelerator(TCustomForm* f) {
    // Alt with a letter of one of the captions, or any other letter.
    static const std::u32string letters = U"bBuUdDvVeEoOsSpPxXqQěĚú";
    const char32_t ch = letters[static_cast<std::size_t>(Between(0, static_cast<int>(letters.size()) - 1))];
    // Small ASCII letters map to the key code of their capital: b, 98, becomes 66. Letters outside
    // ASCII all share the code 0xBA.
    const std::uint16_t vk = ch < 128 ? static_cast<std::uint16_t>(ch >= U'a' ? ch - 32 : ch) : 0xBA;
    Queue(f, "key", "Alt+" + std::to_string(vk) + " down", [this, f, vk] { KeyDown(f, vk, ssAlt); });
    Queue(f, "accelerator", "Alt+" + std::to_string(static_cast<std::uint32_t>(ch)),
          [this, f, ch] { Char(f, ch, true); });
    Queue(f, "key up", "Alt+" + std::to_string(vk) + " up", [this, f, vk] { KeyUp(f, vk, ssAlt); });
}

// Characters alone, with no key events around them: control characters, accented letters and one
// beyond 16 bits.
void TStorm::QueueChar(TCustomForm* f) {
    static const std::u32string chars = U"\r\t\x1b\x08 aZ0!ěščřžýáíéůúĚŠČŘŽ€\u00a0\U0001F600";
    const char32_t ch = chars[static_cast<std::size_t>(Between(0, static_cast<int>(chars.size()) - 1))];
    const bool alt = Chance(0.1);
    // Backends report control characters and the characters of a held key as they come; none of them acts.
    const bool repeat = Chance(0.1);
    Queue(f, alt ? "accelerator" : "char",
          "char " + std::to_string(static_cast<std::uint32_t>(ch)) + (alt ? " with Alt" : "") + (repeat ? " held" : ""),
          [this, f, ch, alt, repeat] { Char(f, ch, alt, repeat); });
}

// Of ten draws four place the window, four expose part of it, one asks it to close and one
// destroys it. For the portrait window the last two queue nothing, and Step then calls Generate
// again.
void TStorm::QueueWindowSystem(TCustomForm* f) {
    const int r = Between(0, 9);
    if (r < 4) {
        const TRect margins = f == SmiraForm ? TRect{} : FDialogMargins;
        const TPoint pos{Between(-100, 900), Between(-50, 700)};
        Queue(f, "placed", "placed by the window system at " + PointText(pos), [f, pos, margins] {
            static_cast<TNullWindowPeer*>(f->Peer())->PlaceBySystem(pos, margins);
        });
    } else if (r < 8) {
        // The edges are drawn independently, so the area may be empty, inverted, such as left 300
        // with right 0, or larger than the window. Painting has to cope with each of these.
        const TRect area{Between(-10, 300), Between(-10, 200), Between(0, 520), Between(0, 360)};
        Queue(f, "expose", "exposed " + PointText({area.Left, area.Top}) + "-" + PointText({area.Right, area.Bottom}), [f, area] {
            // The peer is looked up on delivery, not when queued, since the window may have been
            // made anew in the meantime.
            auto* peer = static_cast<TNullWindowPeer*>(f->Peer());
            peer->Invalidate(area);
            peer->FlushPaint();
        });
    } else if (f != SmiraForm) {
        // Closing the portrait window ends the program: that is the storm's last event.
        if (r == 8) Queue(f, "close request", "close request", [f] { f->Input().PeerCloseRequest(); });
        else Queue(f, "destroyed", "destroyed from outside", [f] { f->Input().PeerDestroyed(); });
    }
}

// The ticks range from single timer steps to long waits: 30 in 100 are 40 ms, 40 up to 200 ms, 27
// up to 17 seconds, and 3 from there to LongestTickMs. If that limit is below 17000, the longest
// tick is exactly 17000.
void TStorm::QueueTick() {
    const int r = Between(0, 99);
    std::int64_t ms;
    if (r < 30) ms = 40;
    else if (r < 70) ms = Between(1, 200);
    else if (r < 97) ms = Between(200, 17000);
    else ms = Between(17000, static_cast<int>(std::max<std::int64_t>(17000, FPlan.LongestTickMs)));
    Queue(nullptr, "tick", "tick of " + std::to_string(ms) + " ms", [this, ms] { FPlatform.AdvanceTime(ms); });
}

// Queues one gesture, or nothing. The thresholds are cumulative out of 100: 30 ticks, 12 clicks, 4
// double clicks, 8 drags and so on. The last 10 go to the links of the portrait window, or to
// another tick when the target is a dialog.
void TStorm::Generate() {
    // Mostly the window in front; now and then one behind it (a modal dialog's owner takes no input).
    TCustomForm* f = Front();
    if (Chance(0.05)) {
        std::vector<TCustomForm*> shown;
        for (TCustomForm* form : {static_cast<TCustomForm*>(SmiraForm), static_cast<TCustomForm*>(Venovani),
                                  static_cast<TCustomForm*>(Usmevy)})
            if (OnScreen(form)) shown.push_back(form);
        // At least one window must be on screen here, as OneOf cannot choose from an empty list.
        f = OneOf(shown);
    }
    const int r = Between(0, 99);
    if (r < 30) QueueTick();
    else if (r < 42) QueueClick(f, Chance(0.8) ? TMouseButton::mbLeft : static_cast<TMouseButton>(Between(1, 2)), PointOn(f));
    else if (r < 46) QueueDoubleClick(f, PointOn(f));
    else if (r < 54) QueueDrag(f);
    else if (r < 60) QueueHover(f);
    else if (r < 74) QueueKey(f);
    else if (r < 78) QueueAccelerator(f);
    else if (r < 81) QueueChar(f);
    else if (r < 90) QueueWindowSystem(f);
    else if (f == SmiraForm) {
        // The links: the ways into the dialogs.
        const TLabel* link = Chance(0.5) ? SmiraForm->Label1 : SmiraForm->Label3;
        const TRect b = link->BoundsRect();
        if (Chance(0.8)) QueueClick(f, TMouseButton::mbLeft, {Between(b.Left, b.Right - 1), Between(b.Top, b.Bottom - 1)});
        else QueueDoubleClick(f, {Between(b.Left, b.Right - 1), Between(b.Top, b.Bottom - 1)});
    } else {
        QueueTick();
    }
}

// Called whenever the queue is empty and the round has run long enough. With a dialog in the way
// it may queue only that dialog's close request; Step calls it again once this is delivered, until
// the final event can be queued.
void TStorm::Finish() {
    // The window system's close or end of the portrait window reaches it even behind a dialog.
    const bool behindDialog = FResult.Close == TFinalClose::CloseRequest || FResult.Close == TFinalClose::Destroyed;
    if (Front() != SmiraForm && !(behindDialog && Chance(0.5))) {
        // A dialog in front first goes by its close box; the portrait window then takes input again.
        TCustomForm* d = Front();
        Queue(d, "close request", "close request", [d] { d->Input().PeerCloseRequest(); });
        return;
    }
    FResult.ClosedBehindDialog = Front() != SmiraForm;
    TSmiraForm* f = SmiraForm;
    // Wraps the final event so that the flag is already set when it acts.
    auto last = [this](std::function<void()> deliver) {
        return [this, deliver] {
            FFinalDelivered = true;
            deliver();
        };
    };
    const TRect b = f->KelanButton1->BoundsRect();
    const TPoint centre{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    switch (FResult.Close) {
    case TFinalClose::ButtonClick:
        // Goes straight to the form's input, past KeepProgramAlive, which would move the release
        // off the button. Only the release is marked as last: the press must leave the program
        // running and is still followed by a Check.
        Queue(f, "mouse down", "left down on the button", [f, centre] {
            f->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, centre, false);
        });
        Queue(f, "mouse up", "left up on the button",
              last([f, centre] { f->Input().PeerMouseUp(TMouseButton::mbLeft, 0, centre); }));
        break;
    case TFinalClose::Enter:
        Queue(f, "key Enter", "Enter down", last([f] { f->Input().PeerKeyDown(VK_RETURN, 0); }));
        break;
    case TFinalClose::CloseRequest:
        Queue(f, "close request", "close request", last([f] { f->Input().PeerCloseRequest(); }));
        break;
    case TFinalClose::Destroyed:
        Queue(f, "destroyed", "destroyed from outside", last([f] { f->Input().PeerDestroyed(); }));
        break;
    }
}

}  // namespace

// Runs one round from start to end. The result is copied out before the block closes and destroys
// the storm together with the application it owns.
TStormResult RunStorm(const TStormPlan& plan) {
    TStormResult result;
    {
        auto storm = std::make_unique<TStorm>(plan);
        result = storm->Run();
    }
    return result;
}
