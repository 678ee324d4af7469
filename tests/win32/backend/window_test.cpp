// The Win32 window peer's own cases: the mouse's capture, characters in two halves, a window
// destroyed from outside, activation put off while disabled, the two kinds' styles and frames, the icon, a move
// to a screen of another DPI. What
// every window peer promises is in tests/contract/WindowPeerContract.h, run on this one in contract_test.cpp.
#include "platform/win32/Win32Surfaces.h"
#include "platform/win32/Win32WindowPeer.h"
#include "tests/win32/backend/Win32TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class Win32Window : public ::testing::Test {
protected:
    void Open(TWindowKind kind = TWindowKind::Borderless, int width = 60, int height = 40, const std::string& title = "Zkouška") {
        Backing.Resize(width, height, clWhite);
        Peer = TestPlatform().CreateWindow(Sink, {kind, width, height, title}, Backing);
        Window = Win32PeerWindow(*Peer);
        ASSERT_NE(Window, nullptr);
        Peer->MoveTo({200, 150});
        Peer->Show();
        // The window's first picture comes from the framework.
        ASSERT_TRUE(PumpUntil([&] { return Sink.Paints() > 0; }));
        Sink.Calls.clear();
    }

    void TearDown() override {
        Peer.reset();
        if (Window) {
            EXPECT_FALSE(IsWindow(Window));
        }
    }

    TRecordingSink Sink;
    TSurface Backing;  // declared before the peer: it must outlive it
    std::unique_ptr<IWindowPeer> Peer;
    HWND Window = nullptr;
};

// A held button keeps the mouse, also outside the window, until the last button is released.
TEST_F(Win32Window, AHeldButtonCapturesTheMouse) {
    Open();
    SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 20));
    EXPECT_EQ(GetCapture(), Window) << "a held button keeps the mouse";
    SendMessageW(Window, WM_MOUSEMOVE, MK_LBUTTON, At(-5, 300));  // outside, while captured
    SendMessageW(Window, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(-5, 300));
    SendMessageW(Window, WM_RBUTTONUP, MK_LBUTTON, At(-5, 300));
    EXPECT_EQ(GetCapture(), Window) << "the left button is still held";
    SendMessageW(Window, WM_LBUTTONUP, 0, At(-5, 300));
    EXPECT_EQ(GetCapture(), nullptr);
    const std::vector<std::string> expected = {"down L left 10,20", "move left -5,300", "down R left|right -5,300",
                                               "up R left -5,300", "up L none -5,300"};
    EXPECT_EQ(Sink.Calls, expected);
}

TEST_F(Win32Window, MouseTakenAwayMidPressIsToldAndReleasesTheCapture) {
    Open();
    SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 20));
    SendMessageW(Window, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    const std::vector<std::string> expected = {"down L left 10,20", "capture lost"};
    EXPECT_EQ(Sink.Calls, expected);
}

// The keys every backend turns alike are the contract's; here characters that come as two halves.
TEST_F(Win32Window, CharactersComeAsWholeCodePoints) {
    Open();
    SendMessageW(Window, WM_CHAR, 0x017E, 0);  // ž
    // A character beyond the basic plane comes in two halves; a lone second half is nothing.
    SendMessageW(Window, WM_CHAR, 0xD83D, 0);
    SendMessageW(Window, WM_CHAR, 0xDE00, 0);
    SendMessageW(Window, WM_CHAR, 0xDE00, 0);
    SendMessageW(Window, WM_SYSKEYDOWN, 'K', 1 << 29);
    SendMessageW(Window, WM_SYSCHAR, L'k', 1 << 29);
    // Modifier keys are read from the keyboard's state, which messages sent by hand leave alone.
    const std::vector<std::string> expected = {"char U+017E", "char U+1F600", "keydown 75 none", "char U+006B alt"};
    EXPECT_EQ(Sink.Calls, expected);
}

TEST_F(Win32Window, DestroyedFromOutsideIsToldAtTheNextTurnAndThePeerStaysHarmless) {
    Open();
    DestroyWindow(Window);
    EXPECT_FALSE(Has(Sink.Calls, "destroyed")) << "not from inside the destruction";
    ASSERT_TRUE(PumpUntil([&] { return Has(Sink.Calls, "destroyed"); }));
    Peer->Show();
    Peer->MoveTo({10, 10});
    Peer->Invalidate({0, 0, 10, 10});
    EXPECT_FALSE(Peer->IsShown());
    IChildSink* none = nullptr;
    EXPECT_THROW(Peer->CreateTextView(*none), std::logic_error);
    Window = nullptr;
}

TEST_F(Win32Window, DisabledWindowTakesNoInputAndActivatesWhenEnabledAgain) {
    Open();
    Peer->SetInputEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Window));
    Peer->Activate();  // as the window behind a closing modal dialog is activated
    Peer->SetInputEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(Window));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == Window; }));
}

TEST_F(Win32Window, BorderlessWindowHasNoFrameAndTheTaskbarEntry) {
    Open(TWindowKind::Borderless, 434, 306, "Smiralum");
    const LONG_PTR style = GetWindowLongPtrW(Window, GWL_STYLE), ex = GetWindowLongPtrW(Window, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(ex & WS_EX_APPWINDOW);
    RECT client{};
    GetClientRect(Window, &client);
    EXPECT_EQ(client.right, 434);
    EXPECT_EQ(client.bottom, 306);
    // Where the window system has put it on showing (a window manager has the last word) is what was reported.
    ASSERT_FALSE(Sink.Places.empty());
    const TPoint shown = Peer->Position();
    EXPECT_EQ(Sink.Places.back(), std::to_string(shown.X) + "," + std::to_string(shown.Y) + " frame 0,0,0,0");
}

TEST_F(Win32Window, DialogHasACaptionWithACloseBoxOnlyAndItsIcon) {
    Open(TWindowKind::Dialog, 200, 100, "O tomto programu ...");
    const LONG_PTR style = GetWindowLongPtrW(Window, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    const TRect m = Peer->FrameMargins();
    EXPECT_GT(m.Top, m.Left) << "the caption is above";
    EXPECT_GT(m.Left, 0);
    RECT outer{}, client{};
    GetWindowRect(Window, &outer);
    GetClientRect(Window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    EXPECT_EQ(outer.right - outer.left, 200 + m.Left + m.Right);

    TSurface icon(32, 32, clRed);
    Peer->SetIcon(icon);
    EXPECT_NE(SendMessageW(Window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(Window, WM_GETICON, ICON_SMALL, 0), 0);
    Peer->SetIcon(TSurface());
    EXPECT_EQ(SendMessageW(Window, WM_GETICON, ICON_BIG, 0), 0);

    Peer->SetClientSize(250, 120);
    GetClientRect(Window, &client);
    EXPECT_EQ(client.right, 250);
    EXPECT_EQ(client.bottom, 120);
}

class TNoChildSink final : public IChildSink {
public:
    void ChildKeyDown(std::uint16_t, TShiftState) override {}
    void ChildFocused() override {}
};

int FontHeightOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

// Windows tells a window moved to a screen of another DPI where to go. The window goes there, sized so that its
// client area is its logical size at the new ratio; the framework hears the ratio, the memo's control takes its
// place and font in the new device pixels, and clicks and repaints are in logical pixels as before. Back on the
// first screen, everything is as it was.
TEST_F(Win32Window, MovedToAScreenOfAnotherDpiDrawsAtItsRatio) {
    Open(TWindowKind::Borderless, 60, 40);
    TNoChildSink child;
    std::unique_ptr<ITextViewPeer> view = Peer->CreateTextView(child);
    view->SetFont({"Arial CE", 13}, clBlack);
    view->SetBounds({5, 6, 35, 26});
    view->SetVisible(true);
    HWND edit = GetWindow(Window, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(FontHeightOf(edit), -13) << "the em height in pixels";

    struct TCase {
        UINT Dpi;
        double Ratio;
        RECT Suggested;
        RECT Edit;  // in the parent's device pixels
        int FontHeight;  // the em height in device pixels, as a negative font height gives it
        int ClickX, ClickY;  // device pixels of a click that lands on logical (10, 20)
    };
    const TCase cases[] = {
        {192, 2.0, {300, 200, 420, 280}, {10, 12, 70, 52}, -26, 21, 41},
        {144, 1.5, {310, 210, 400, 270}, {8, 9, 53, 39}, -20, 15, 30},
        {96, 1.0, {320, 220, 380, 260}, {5, 6, 35, 26}, -13, 10, 20},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Dpi);
        Sink.Calls.clear();
        Sink.Scales.clear();
        RECT suggested = c.Suggested;
        SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(c.Dpi, c.Dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(Sink.Scales, std::vector<double>{c.Ratio});
        EXPECT_EQ(Peer->PixelRatio(), c.Ratio);
        RECT outer{}, client{}, box{};
        GetWindowRect(Window, &outer);
        GetClientRect(Window, &client);
        EXPECT_EQ(outer.left, c.Suggested.left);
        EXPECT_EQ(outer.top, c.Suggested.top);
        EXPECT_EQ(client.right, c.Suggested.right - c.Suggested.left);
        EXPECT_EQ(client.bottom, c.Suggested.bottom - c.Suggested.top);
        GetWindowRect(edit, &box);
        MapWindowPoints(nullptr, Window, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(win32::ToTRect(box), win32::ToTRect(c.Edit));
        EXPECT_EQ(FontHeightOf(edit), c.FontHeight);

        SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, At(c.ClickX, c.ClickY));
        SendMessageW(Window, WM_LBUTTONUP, 0, At(c.ClickX, c.ClickY));
        const std::vector<std::string> clicked = {"down L left 10,20", "up L none 10,20"};
        EXPECT_EQ(Sink.Calls, clicked);

        PumpPending();
        ValidateRect(Window, nullptr);
        Sink.Calls.clear();
        Peer->Invalidate({40, 2, 50, 12});
        ASSERT_TRUE(PumpUntil([&] { return Sink.Paints() > 0; }));
        EXPECT_EQ(Sink.Calls, std::vector<std::string>{"paint 40,2,50,12"});
    }
}

TEST(Win32Surfaces, IconOfAnEmptySurfaceIsNoneAndOfAPictureIsOpaque) {
    EXPECT_EQ(IconFromSurface(TSurface()), nullptr);
    TSurface picture(32, 32, RGB(0, 0, 255));
    HICON icon = IconFromSurface(picture);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP color{};
    GetObjectW(info.hbmColor, sizeof color, &color);
    EXPECT_EQ(color.bmWidth, 32);
    EXPECT_EQ(color.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

}  // namespace
