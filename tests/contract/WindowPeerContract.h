// What every top-level window peer promises the framework: painting through the framework and
// presenting without it, input, close requests, its own end, exposure and placement. Written once and
// run on each backend.
//
// Besides what Backend.h asks, a backend type has
//   static constexpr bool HasWindowSystem;  input, close requests, exposure and placement come from a
//                                           window system; false for a backend whose windows are
//                                           records, where those cases are skipped. When true:
//     static void Mouse(IWindowPeer&, contract::TMouseAction, TMouseButton, TPoint, TShiftState held);
//                                           plays the user: held is what is held after the event
//                                           (buttons and Shift or Ctrl)
//     static void RequestClose(IWindowPeer&);   the window manager's close (close box, taskbar)
//     static void Key(IWindowPeer&, bool press, std::uint16_t vk, TShiftState held, char32_t typed,
//                     bool repeat = false);
//                                           plays a key as the window system delivers it: its press with
//                                           the character it gives (0: none), or its release; repeat: a
//                                           press of a key already down (auto-repeat, or held since before
//                                           the window had the focus)
//   Mouse and Key deliver nothing to a window the window system holds disabled, as a window system does.
//   static constexpr bool ShowsPixels;      Shown reads what the screen shows; when true:
//     static TColor Shown(IWindowPeer&, int x, int y);   at a client point, in logical pixels
//   static std::function<bool()> Alive(IWindowPeer&);    whether the peer's native window still exists
//   static std::string Title(IWindowPeer&);              the title the window system was given
//   static bool OwnedBy(IWindowPeer& window, IWindowPeer& owner);  the window system keeps window with owner
#pragma once

#include "framework/DeviceScale.h"
#include "framework/Platform.h"
#include "tests/contract/Backend.h"
#include "tests/support/RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace contract {

enum class TMouseAction { Press, Release, Move, DoubleClick };

// Fills the logical rectangle r of a backing surface in device pixels at scale, as the framework draws.
inline void Fill(TSurface& s, const TRect& r, TColor c, const TDeviceScale& scale) {
    const TRect clipped = scale.ToDevice(r).Intersect(s.View().Rect());
    for (int y = clipped.Top; y < clipped.Bottom; ++y)
        for (int x = clipped.Left; x < clipped.Right; ++x) s.At(x, y) = PixelOf(c);
}

inline std::string PaintOf(const TRect& r) {
    return "paint " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

}  // namespace contract

template <class TBackend>
class WindowPeerContract : public ::testing::Test {
protected:
    // Shows a window of that size over a white backing; where a window system shows it, waits for its
    // first picture, which comes from the framework.
    void Open(TWindowKind kind = TWindowKind::Borderless, int width = 40, int height = 30) {
        Backing.Resize(width, height, clWhite);
        Peer = TBackend::Platform().CreateWindow(Sink, {kind, width, height, "Zkouška"}, Backing);
        // The backing in device pixels of the screen the window is on, as the framework makes it.
        Scale = TDeviceScale{Peer->PixelRatio()};
        Backing.Resize(Scale.ToDevice(width), Scale.ToDevice(height), clWhite);
        Alive = TBackend::Alive(*Peer);
        Peer->MoveTo({200, 150});
        Peer->Show();
        if constexpr (TBackend::HasWindowSystem) {
            ASSERT_TRUE(RunUntil([&] { return Sink.Paints() > 0; }));
            // A real window system may expose a new window more than once (mapped, then framed, late on a
            // busy machine): what it asks for is painted before the test begins, once 150 ms pass without.
            for (int seen = -1, rounds = 0; seen != Sink.Paints() && rounds < 20; ++rounds) {
                seen = Sink.Paints();
                contract::RunPast<TBackend>(150);
            }
        }
        Sink.Calls.clear();
    }

    void TearDown() override {
        Peer.reset();
        if (Alive) {
            EXPECT_TRUE(RunUntil([&] { return !Alive(); })) << "the native window outlived its peer";
        }
    }

    static bool RunUntil(const std::function<bool()>& done) { return contract::RunUntil<TBackend>(done); }

    TRecordingSink Sink;
    TSurface Backing;  // declared before the peer: it must outlive it
    TDeviceScale Scale;  // of the backing: what the peer said when it was made
    std::unique_ptr<IWindowPeer> Peer;
    std::function<bool()> Alive;
};

TYPED_TEST_SUITE_P(WindowPeerContract);

TYPED_TEST_P(WindowPeerContract, InvalidateRepaintsThroughTheFrameworkWhilePresentOnlyBlits) {
    this->Open();
    const TColor blue = RGB(0, 0, 255), green = RGB(0, 160, 0);
    // The "framework" paints the asked region blue.
    this->Sink.OnPaint = [&](const TRect& r) { contract::Fill(this->Backing, r, blue, this->Scale); };
    this->Peer->Invalidate({2, 3, 12, 10});
    ASSERT_TRUE(this->RunUntil([&] { return this->Sink.Paints() > 0; }));
    EXPECT_EQ(this->Sink.Calls, std::vector<std::string>{"paint 2,3,12,10"});
    if constexpr (TypeParam::ShowsPixels) {
        IWindowPeer& peer = *this->Peer;
        EXPECT_TRUE(this->RunUntil([&] { return TypeParam::Shown(peer, 2, 3) == blue; }));
        EXPECT_EQ(TypeParam::Shown(peer, 11, 9), blue);
        EXPECT_EQ(TypeParam::Shown(peer, 12, 9), clWhite) << "outside the invalidated rectangle";
        EXPECT_EQ(TypeParam::Shown(peer, 30, 20), clWhite) << "outside the invalidated rectangle";
    }

    // Drawing straight into the backing and presenting a part of it: no framework paint, and only
    // that part reaches the screen.
    this->Sink.Calls.clear();
    this->Sink.OnPaint = nullptr;
    contract::Fill(this->Backing, {0, 0, 40, 30}, green, this->Scale);
    this->Peer->Present({20, 15, 30, 25});
    if constexpr (TypeParam::ShowsPixels) {
        IWindowPeer& peer = *this->Peer;
        ASSERT_TRUE(this->RunUntil([&] { return TypeParam::Shown(peer, 20, 15) == green; }));
        EXPECT_EQ(TypeParam::Shown(peer, 29, 24), green);
        EXPECT_EQ(TypeParam::Shown(peer, 5, 5), blue) << "outside the presented rectangle";
        EXPECT_EQ(TypeParam::Shown(peer, 35, 5), clWhite) << "outside the presented rectangle";
    }
    contract::RunPast<TypeParam>(20);
    EXPECT_EQ(this->Sink.Calls, std::vector<std::string>{});
}

TYPED_TEST_P(WindowPeerContract, MouseReachesTheSinkWithButtonShiftStateAndDoubleClicks) {
    if constexpr (!TypeParam::HasWindowSystem) {
        GTEST_SKIP() << "this backend has no input of its own: its tests call the window's sink";
    } else {
        this->Open();
        using A = contract::TMouseAction;
        const TMouseButton L = TMouseButton::mbLeft, R = TMouseButton::mbRight, M = TMouseButton::mbMiddle;
        struct TStep {
            A Action;
            TMouseButton Button;
            TPoint Pos;
            TShiftState Held;
            const char* Expected;
        };
        const TStep steps[] = {
            {A::Press, L, {5, 6}, ssShift | ssLeft, "down L shift|left 5,6"},
            {A::Move, L, {7, 8}, ssLeft, "move left 7,8"},
            {A::Release, L, {7, 8}, 0, "up L none 7,8"},
            {A::Move, L, {9, 9}, ssCtrl, "move ctrl 9,9"},
            {A::Press, R, {1, 2}, ssCtrl | ssRight, "down R ctrl|right 1,2"},
            {A::Release, R, {1, 2}, 0, "up R none 1,2"},
            {A::Press, M, {3, 3}, ssMiddle, "down M middle 3,3"},
            {A::Release, M, {3, 3}, 0, "up M none 3,3"},
            // A double click: the second press is marked.
            {A::Press, L, {4, 4}, ssLeft, "down L left 4,4"},
            {A::Release, L, {4, 4}, 0, "up L none 4,4"},
            {A::DoubleClick, L, {4, 4}, ssLeft, "down L left|double 4,4 dbl"},
            {A::Release, L, {4, 4}, 0, "up L none 4,4"},
            // Two buttons at once: each release says what is still held.
            {A::Press, L, {10, 20}, ssLeft, "down L left 10,20"},
            {A::Press, R, {12, 22}, ssLeft | ssRight, "down R left|right 12,22"},
            {A::Release, R, {12, 22}, ssLeft, "up R left 12,22"},
            {A::Release, L, {12, 22}, 0, "up L none 12,22"},
        };
        std::vector<std::string> expected;
        for (const TStep& s : steps) {
            TypeParam::Mouse(*this->Peer, s.Action, s.Button, s.Pos, s.Held);
            expected.push_back(s.Expected);
        }
        EXPECT_EQ(this->Sink.Calls, expected);
    }
}

TYPED_TEST_P(WindowPeerContract, CloseRequestGoesToTheSinkAndTheWindowStays) {
    if constexpr (!TypeParam::HasWindowSystem) {
        GTEST_SKIP() << "this backend has no window manager to ask for a close";
    } else {
        this->Open(TWindowKind::Dialog);
        TypeParam::RequestClose(*this->Peer);
        ASSERT_TRUE(this->RunUntil([&] { return !this->Sink.Calls.empty(); }));
        EXPECT_EQ(this->Sink.Calls, std::vector<std::string>{"close"});
        EXPECT_TRUE(this->Peer->IsShown());
        EXPECT_TRUE(this->Alive());
    }
}

// The peer may be destroyed from inside its own window's handler (a close that ends the form): the
// native window goes once the handler is over, and the program's own destruction is not news to it.
// From outside any handler it goes at once.
TYPED_TEST_P(WindowPeerContract, WindowGoesWithItsPeerEvenFromItsOwnHandler) {
    if constexpr (TypeParam::HasWindowSystem) {
        this->Open();
        this->Sink.OnClose = [&] { this->Peer.reset(); };
        TypeParam::RequestClose(*this->Peer);
        ASSERT_EQ(this->Peer, nullptr);
        EXPECT_TRUE(this->RunUntil([&] { return !this->Alive(); }));
        contract::RunPast<TypeParam>(20);
        EXPECT_EQ(std::count(this->Sink.Calls.begin(), this->Sink.Calls.end(), "destroyed"), 0);
        this->Sink.OnClose = nullptr;
    }
    this->Open();
    const std::function<bool()> alive = this->Alive;
    ASSERT_TRUE(alive());
    this->Peer.reset();
    EXPECT_FALSE(alive());
}

// Uncovered, restored or mapped anew, the window is painted by the framework, not from a saved copy:
// what the framework would draw now may differ from what was on screen before.
TYPED_TEST_P(WindowPeerContract, ShownAgainItIsPaintedAfresh) {
    if constexpr (!TypeParam::HasWindowSystem) {
        GTEST_SKIP() << "this backend's windows are never exposed: the framework paints them when it shows them";
    } else {
        this->Open();
        this->Sink.OnPaint = [&](const TRect& r) { contract::Fill(this->Backing, r, RGB(0, 0, 255), this->Scale); };
        this->Peer->Hide();
        EXPECT_FALSE(this->Peer->IsShown());
        this->Peer->Show();
        EXPECT_TRUE(this->Peer->IsShown());
        ASSERT_TRUE(this->RunUntil([&] { return this->Sink.Paints() > 0; }));
        // The whole window; an X server may expose it more than once on the way.
        EXPECT_EQ(this->Sink.Calls.front(), "paint 0,0,40,30");
        if constexpr (TypeParam::ShowsPixels) {
            IWindowPeer& peer = *this->Peer;
            EXPECT_TRUE(this->RunUntil([&] { return TypeParam::Shown(peer, 39, 29) == RGB(0, 0, 255); }));
        }
    }
}

TYPED_TEST_P(WindowPeerContract, GrowingTheWindowAsksForTheUncoveredArea) {
    if constexpr (!TypeParam::HasWindowSystem) {
        GTEST_SKIP() << "this backend's windows are never exposed: the framework paints them when it grows them";
    } else {
        this->Open(TWindowKind::Borderless, 40, 30);
        this->Backing.Resize(this->Scale.ToDevice(60), this->Scale.ToDevice(30), clRed);
        this->Peer->SetClientSize(60, 30);
        ASSERT_TRUE(this->RunUntil([&] { return this->Sink.Paints() > 0; }));
        // The uncovered strip, or the whole window where the window system exposes it anew.
        const std::string first = this->Sink.Calls.front();
        EXPECT_TRUE(first == "paint 40,0,60,30" || first == "paint 0,0,60,30") << first;
        if constexpr (TypeParam::ShowsPixels) {
            IWindowPeer& peer = *this->Peer;
            EXPECT_TRUE(this->RunUntil([&] { return TypeParam::Shown(peer, 50, 10) == clRed; }));
            EXPECT_EQ(TypeParam::Shown(peer, 10, 10), clWhite);
        }
    }
}

// Both kinds of window: where the program puts them they land, and the window system reports the
// place with the frame; a borderless window has no frame; the title reaches the window system.
TYPED_TEST_P(WindowPeerContract, KindsPlacementAndTitle) {
    for (const TWindowKind kind : {TWindowKind::Borderless, TWindowKind::Dialog}) {
        const bool dialog = kind == TWindowKind::Dialog;
        SCOPED_TRACE(dialog ? "dialog" : "borderless");
        this->Open(kind, 50, 35);
        EXPECT_EQ(TypeParam::Title(*this->Peer), "Zkouška");
        this->Sink.Places.clear();
        this->Peer->MoveTo({100, 120});
        EXPECT_TRUE(this->RunUntil([&] { return this->Peer->Position() == TPoint{100, 120}; }));
        const TRect m = this->Peer->FrameMargins();
        EXPECT_GE(std::min({m.Left, m.Top, m.Right, m.Bottom}), 0);
        if (!dialog) {
            EXPECT_EQ(m, TRect{});
        }
        if constexpr (TypeParam::HasWindowSystem) {
            const std::string landed = "100,120 frame " + std::to_string(m.Left) + "," + std::to_string(m.Top) + "," +
                                       std::to_string(m.Right) + "," + std::to_string(m.Bottom);
            EXPECT_TRUE(this->RunUntil([&] { return !this->Sink.Places.empty() && this->Sink.Places.back() == landed; }))
                << (this->Sink.Places.empty() ? std::string("no place reported") : this->Sink.Places.back());
        }
        this->Peer->SetTitle("Věnování");
        EXPECT_EQ(TypeParam::Title(*this->Peer), "Věnování");
        this->Peer->Hide();
        EXPECT_FALSE(this->Peer->IsShown());
        this->TearDown();
    }
}

// Keys arrive as virtual keys with what is held, and typed characters apart; Enter, Escape, Tab and Ctrl's
// control characters are keys, not text; Alt marks the character it comes with. A backend reports the control
// characters its window system gives with a key (Enter's on one, none on another): the framework drops them
// alike, and the sink writes down what acts, the same on every backend.
TYPED_TEST_P(WindowPeerContract, KeysBecomeVirtualKeysAndTypedCharactersAndAHeldKeyActsOnce) {
    if constexpr (!TypeParam::HasWindowSystem) {
        GTEST_SKIP() << "this backend has no input of its own: its tests call the window's sink";
    } else {
        this->Open();
        this->Sink.OnlyWhatActs = true;
        struct TCase {
            std::uint16_t Vk;
            TShiftState Held;
            char32_t Typed;
            std::vector<std::string> Press;
            std::string Release;
        };
        const TCase cases[] = {
            {13, 0, U'\r', {"keydown 13 none"}, "keyup 13 none"},
            {27, 0, 0x1B, {"keydown 27 none"}, "keyup 27 none"},
            {9, 0, U'\t', {"keydown 9 none"}, "keyup 9 none"},
            {9, ssShift, U'\t', {"keydown 9 shift"}, "keyup 9 shift"},
            {32, 0, U' ', {"keydown 32 none", "char U+0020"}, "keyup 32 none"},
            {'A', ssShift, U'A', {"keydown 65 shift", "char U+0041"}, "keyup 65 shift"},
            {'A', ssCtrl, 0x01, {"keydown 65 ctrl"}, "keyup 65 ctrl"},
            {'X', ssAlt, U'x', {"keydown 88 alt", "char U+0078 alt"}, "keyup 88 alt"},
            {'7', 0, U'7', {"keydown 55 none", "char U+0037"}, "keyup 55 none"},
            {112, 0, 0, {"keydown 112 none"}, "keyup 112 none"},  // F1
            {37, 0, 0, {"keydown 37 none"}, "keyup 37 none"},     // Left
            {35, 0, 0, {"keydown 35 none"}, "keyup 35 none"},     // End
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Vk);
            this->Sink.Calls.clear();
            TypeParam::Key(*this->Peer, true, c.Vk, c.Held, c.Typed);
            EXPECT_EQ(this->Sink.Calls, c.Press);
            this->Sink.Calls.clear();
            TypeParam::Key(*this->Peer, false, c.Vk, c.Held, 0);
            EXPECT_EQ(this->Sink.Calls, std::vector<std::string>{c.Release});
        }

        // A key held acts once: Enter held down as a dialog closes repeats into the portrait window and must not
        // press its button; a held accelerator presses once; Tab and the arrows go on.
        struct TStep {
            bool Press;
            std::uint16_t Vk;
            TShiftState Held;
            char32_t Typed;
            bool Repeat;
            std::vector<std::string> Acts;
        };
        const TStep steps[] = {
            // Enter pressed in a dialog above, still down as its repeats reach this window.
            {true, 13, 0, U'\r', true, {}},
            {true, 13, 0, U'\r', true, {}},
            {false, 13, 0, 0, false, {"keyup 13 none"}},
            {true, 13, 0, U'\r', false, {"keydown 13 none"}},
            {false, 13, 0, 0, false, {"keyup 13 none"}},
            {true, 'X', ssAlt, U'x', false, {"keydown 88 alt", "char U+0078 alt"}},
            {true, 'X', ssAlt, U'x', true, {"keydown 88 alt|repeat"}},
            {false, 'X', ssAlt, 0, false, {"keyup 88 alt"}},
            {true, 'A', 0, U'a', false, {"keydown 65 none", "char U+0061"}},
            {true, 'A', 0, U'a', true, {"keydown 65 repeat"}},
            {false, 'A', 0, 0, false, {"keyup 65 none"}},
            {true, 9, 0, U'\t', false, {"keydown 9 none"}},
            {true, 9, 0, U'\t', true, {"keydown 9 repeat"}},
            {false, 9, 0, 0, false, {"keyup 9 none"}},
            {true, 27, 0, 0x1B, true, {}},
            {false, 27, 0, 0, false, {"keyup 27 none"}},
        };
        int at = 0;
        for (const TStep& s : steps) {
            SCOPED_TRACE(at++);
            this->Sink.Calls.clear();
            TypeParam::Key(*this->Peer, s.Press, s.Vk, s.Held, s.Typed, s.Repeat);
            EXPECT_EQ(this->Sink.Calls, s.Acts);
        }
    }
}

// A disabled window (the one behind a modal dialog) takes no mouse or key but is still painted; enabled
// again, it takes input as before.
TYPED_TEST_P(WindowPeerContract, ADisabledWindowTakesNoInputButIsStillPainted) {
    if constexpr (!TypeParam::HasWindowSystem) {
        GTEST_SKIP() << "this backend has no input of its own: its tests call the window's sink";
    } else {
        using A = contract::TMouseAction;
        this->Open();
        this->Peer->SetInputEnabled(false);
        TypeParam::Mouse(*this->Peer, A::Press, TMouseButton::mbLeft, {5, 6}, ssLeft);
        TypeParam::Mouse(*this->Peer, A::Release, TMouseButton::mbLeft, {5, 6}, 0);
        TypeParam::Mouse(*this->Peer, A::Move, TMouseButton::mbLeft, {7, 6}, 0);
        TypeParam::Key(*this->Peer, true, 'A', 0, U'a');
        TypeParam::Key(*this->Peer, false, 'A', 0, 0);
        this->Peer->Invalidate({0, 0, 4, 4});
        ASSERT_TRUE(this->RunUntil([&] { return this->Sink.Paints() > 0; }));
        // A window system may take the mouse away as it disables the window (Windows does): that is no input.
        std::erase(this->Sink.Calls, std::string("capture lost"));
        EXPECT_EQ(this->Sink.Calls, std::vector<std::string>{"paint 0,0,4,4"});

        this->Sink.Calls.clear();
        this->Peer->SetInputEnabled(true);
        TypeParam::Mouse(*this->Peer, A::Press, TMouseButton::mbLeft, {5, 6}, ssLeft);
        TypeParam::Mouse(*this->Peer, A::Release, TMouseButton::mbLeft, {5, 6}, 0);
        TypeParam::Key(*this->Peer, true, 'A', 0, U'a');
        EXPECT_EQ(this->Sink.Calls,
                  (std::vector<std::string>{"down L left 5,6", "up L none 5,6", "keydown 65 none", "char U+0061"}));
        TypeParam::Key(*this->Peer, false, 'A', 0, 0);
    }
}

// A modal window belongs to the window it is handed, not to one the backend picks (the first made, the
// active one), and to none once it is modal no more.
TYPED_TEST_P(WindowPeerContract, AModalWindowBelongsToTheOwnerItIsHanded) {
    this->Open();  // made first and active: what a backend choosing for itself would take
    TRecordingSink otherSink, dialogSink;
    TSurface otherBacking(30, 20, clWhite), dialogBacking(30, 20, clWhite);
    auto other = TypeParam::Platform().CreateWindow(otherSink, {TWindowKind::Borderless, 30, 20, "Jiné"}, otherBacking);
    auto dialog = TypeParam::Platform().CreateWindow(dialogSink, {TWindowKind::Dialog, 30, 20, "Dialog"}, dialogBacking);
    other->Show();
    dialog->SetModal(true, other.get());
    EXPECT_TRUE(TypeParam::OwnedBy(*dialog, *other));
    EXPECT_FALSE(TypeParam::OwnedBy(*dialog, *this->Peer));
    dialog->SetModal(false, nullptr);
    EXPECT_FALSE(TypeParam::OwnedBy(*dialog, *other));
    dialog->SetModal(true, nullptr);  // modal with no window to belong to
    EXPECT_FALSE(TypeParam::OwnedBy(*dialog, *this->Peer));
    dialog->SetModal(false, nullptr);
    const auto dialogAlive = TypeParam::Alive(*dialog), otherAlive = TypeParam::Alive(*other);
    dialog.reset();
    other.reset();
    EXPECT_TRUE(this->RunUntil([&] { return !dialogAlive() && !otherAlive(); }));
}

REGISTER_TYPED_TEST_SUITE_P(WindowPeerContract, InvalidateRepaintsThroughTheFrameworkWhilePresentOnlyBlits,
                            MouseReachesTheSinkWithButtonShiftStateAndDoubleClicks,
                            CloseRequestGoesToTheSinkAndTheWindowStays, WindowGoesWithItsPeerEvenFromItsOwnHandler,
                            ShownAgainItIsPaintedAfresh, GrowingTheWindowAsksForTheUncoveredArea, KindsPlacementAndTitle,
                            AModalWindowBelongsToTheOwnerItIsHanded,
                            KeysBecomeVirtualKeysAndTypedCharactersAndAHeldKeyActsOnce,
                            ADisabledWindowTakesNoInputButIsStillPainted);
