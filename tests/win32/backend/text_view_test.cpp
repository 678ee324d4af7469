// The Win32 text view: an EDIT control with the lines, styles and colours asked for, remade without
// losing its state, handing the dialog keys, Alt accelerators and the user's focus back.
#include "platform/win32/Win32Glyphs.h"
#include "platform/win32/Win32TextView.h"
#include "platform/win32/Win32WindowPeer.h"
#include "tests/support/TestResources.h"
#include "tests/win32/backend/Win32TestSupport.h"

#include "framework/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

class TChildRecorder final : public IChildSink {
public:
    std::vector<std::string> Calls;
    void ChildKeyDown(std::uint16_t vk, TShiftState) override { Calls.push_back("key " + std::to_string(vk)); }
    void ChildFocused() override { Calls.push_back("focused"); }
};

std::wstring TextOf(HWND edit) {
    const int n = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(edit, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// A window with a text view, set up as the memo sets one up before showing it.
class Win32MemoFixture : public ::testing::Test {
protected:
    struct TMemoSetup {
        int ClientWidth, ClientHeight;
        TColor Background, TextColor;
        int FontHeight;  // pixels
        TRect Bounds;
        std::vector<std::string> Lines;
    };
    void Open(const TMemoSetup& memo) {
        Backing.Resize(memo.ClientWidth, memo.ClientHeight, clSilver);
        Peer = TestPlatform().CreateWindow(Sink, {TWindowKind::Dialog, memo.ClientWidth, memo.ClientHeight, "Memo"}, Backing);
        Window = Win32PeerWindow(*Peer);
        View = Peer->CreateTextView(Child);
        View->SetColor(memo.Background);
        View->SetReadOnly(true);
        View->SetScrollBars(TScrollStyle::ssVertical);
        View->SetWordWrap(false);
        View->SetFont({"Arial CE", memo.FontHeight}, memo.TextColor);
        View->SetBounds(memo.Bounds);
        if (!memo.Lines.empty()) View->SetLines(memo.Lines);
        View->SetVisible(true);
        Peer->Show();
        Peer->Activate();
        PumpUntil([&] { return Sink.Paints() > 0; });
        Sink.Calls.clear();
        Child.Calls.clear();
    }
    void TearDown() override {
        View.reset();
        Peer.reset();
    }
    HWND Edit() { return Win32TextViewWindow(*View); }

    TRecordingSink Sink;
    TChildRecorder Child;
    TSurface Backing;
    std::unique_ptr<IWindowPeer> Peer;
    std::unique_ptr<ITextViewPeer> View;
    HWND Window = nullptr;
};

class Win32TextView : public Win32MemoFixture {
protected:
    void SetUp() override { Open({300, 200, clBlack, clWhite, 12, {10, 10, 210, 110}, {}}); }
};

TEST_F(Win32TextView, ShowsTheLinesJoinedByCrLfWithTheStylesAskedFor) {
    View->SetLines({"Pepíček", "", "– Tři lvi"});
    EXPECT_EQ(TextOf(Edit()), L"Pep\u00ED\u010Dek\r\n\r\n\u2013 T\u0159i lvi");
    const LONG_PTR style = GetWindowLongPtrW(Edit(), GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL) << "a scroll bar not asked for";
    EXPECT_TRUE(style & ES_AUTOHSCROLL) << "without wrapping the view follows the caret sideways";
    EXPECT_EQ(GetParent(Edit()), Window);
    RECT r{};
    GetWindowRect(Edit(), &r);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);
    View->SetReadOnly(false);
    EXPECT_FALSE(GetWindowLongPtrW(Edit(), GWL_STYLE) & ES_READONLY);
    View->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Edit()));
}

// The background comes from the view, through its window, as Windows asks for it.
TEST_F(Win32TextView, ColoursComeFromTheViewThroughItsWindow) {
    View->SetColor(clYellow);
    HDC dc = GetDC(Edit());
    const LRESULT brush = SendMessageW(Window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Edit()));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetBkColor(dc), win32::ColorRefOf(clYellow));
    EXPECT_EQ(GetTextColor(dc), win32::ColorRefOf(clWhite));
    LOGBRUSH log{};
    GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof log, &log);
    EXPECT_EQ(log.lbColor, win32::ColorRefOf(clYellow));
    ReleaseDC(Edit(), dc);
}

// Scroll bars and wrapping are fixed when an EDIT is made: a new one takes over everything.
TEST_F(Win32TextView, RemakingForWrapOrScrollBarsKeepsTextSelectionScrollAndFocus) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) lines.push_back("Řádek " + std::to_string(i));
    View->SetLines(lines);
    View->SetFocused(true);
    SendMessageW(Edit(), EM_SETSEL, 30, 42);
    SendMessageW(Edit(), EM_LINESCROLL, 0, 20);
    const HWND before = Edit();
    View->SetWordWrap(true);
    View->SetScrollBars(TScrollStyle::ssBoth);
    ASSERT_NE(Edit(), before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(TextOf(Edit()).substr(0, 18), L"\u0158\u00E1dek 0\r\n\u0158\u00E1dek 1\r\n");
    DWORD start = 0, end = 0;
    SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 30u);
    EXPECT_EQ(end, 42u);
    EXPECT_EQ(SendMessageW(Edit(), EM_GETFIRSTVISIBLELINE, 0, 0), 20);
    EXPECT_EQ(GetFocus(), Edit());
    const LONG_PTR style = GetWindowLongPtrW(Edit(), GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(Child.Calls.empty()) << "the program's own focus moves are not the user's";
}

// The form decides what Tab, Enter and Escape do; even an editable view does not type them.
TEST_F(Win32TextView, DialogKeysGoBackToTheFormAndAreNotTyped) {
    View->SetReadOnly(false);
    View->SetLines({"abc"});
    for (WPARAM vk : {VK_TAB, VK_RETURN, VK_ESCAPE}) SendMessageW(Edit(), WM_KEYDOWN, vk, 0);
    for (wchar_t ch : {L'\t', L'\r', L'\x1B'}) SendMessageW(Edit(), WM_CHAR, ch, 0);
    const std::vector<std::string> expected = {"key 9", "key 13", "key 27"};
    EXPECT_EQ(Child.Calls, expected);
    EXPECT_EQ(TextOf(Edit()), L"abc");
    // Ordinary typing stays the view's own.
    SendMessageW(Edit(), WM_CHAR, L'x', 0);
    EXPECT_NE(TextOf(Edit()).find(L'x'), std::wstring::npos);
}

// Alt accelerators belong to the window's controls, as with the focus on the window itself.
TEST_F(Win32TextView, AltKeysGoToTheWindow) {
    SendMessageW(Edit(), WM_SYSKEYDOWN, 'K', 1 << 29);
    SendMessageW(Edit(), WM_SYSCHAR, L'k', 1 << 29);
    const std::vector<std::string> expected = {"keydown 75 none", "char U+006B alt"};
    EXPECT_EQ(Sink.Calls, expected);
}

TEST_F(Win32TextView, FocusTakenByTheUserIsReportedAndTheProgramsOwnIsNot) {
    View->SetFocused(true);
    EXPECT_EQ(GetFocus(), Edit());
    View->SetFocused(false);
    EXPECT_EQ(GetFocus(), Window);
    EXPECT_TRUE(Child.Calls.empty());
    SetFocus(Edit());  // as a click into the view gives it
    EXPECT_EQ(Child.Calls, std::vector<std::string>{"focused"});
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"(clipboard not open)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The read-only menu's commands (what it says is the text view contract's): copying puts the selection on
// the clipboard through the control itself, selecting all leaves the text as it was.
TEST_F(Win32TextView, ReadOnlyMenusCommandsCopyAndSelectThroughTheControl) {
    View->SetLines({"První řádek", "Druhý"});
    SendMessageW(Edit(), EM_SETSEL, 0, 6);
    RunWin32TextViewCommand(Edit(), TextViewCopy);
    EXPECT_EQ(ClipboardText(), L"Prvn\u00ED ");
    RunWin32TextViewCommand(Edit(), TextViewSelectAll);
    DWORD start = 1, end = 0;
    SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(Edit())));
    EXPECT_EQ(TextOf(Edit()), L"Prvn\u00ED \u0159\u00E1dek\r\nDruh\u00FD");

    View->SetReadOnly(false);
    EXPECT_EQ(CreateWin32TextViewMenu(Edit()), nullptr) << "an editable view keeps the control's own menu";
}

TEST_F(Win32TextView, ViewOutlivedByItsWindowIsHarmless) {
    DestroyWindow(Window);
    EXPECT_EQ(Edit(), nullptr);
    View->SetLines({"a"});
    View->SetBounds({0, 0, 5, 5});
    View->SetScrollBars(TScrollStyle::ssNone);
    View->SetFocused(true);
}

// The jokes dialog's memo as the dialog sets it up: 473 x 201 at 16, 88 in a client area of 502 x 346,
// "Arial CE" 13 pixels high, a vertical scroll bar, no wrapping, and the program's jokes.
class Win32JokesMemo : public Win32MemoFixture {
protected:
    void SetUp() override { Open({502, 346, clWhite, clBlack, 13, {16, 88, 16 + 473, 88 + 201}, JokeLines()}); }
};

TEST_F(Win32JokesMemo, KeepsThePixelMarginsOfANativeEditAfterItsFontIsSet) {
    // The font the memo sets would bring margins derived from its character widths instead.
    const LRESULT margins = SendMessageW(Edit(), EM_GETMARGINS, 0, 0);
    EXPECT_EQ(LOWORD(margins), 1);
    EXPECT_EQ(HIWORD(margins), 1);
    View->SetWordWrap(true);  // a remade control gets them too
    const LRESULT remade = SendMessageW(Edit(), EM_GETMARGINS, 0, 0);
    EXPECT_EQ(LOWORD(remade), 1);
    EXPECT_EQ(HIWORD(remade), 1);
}

}  // namespace
