// The program's windows as a Windows screen reader gets them: the window's object from
// AccessibleObjectFromWindow, its children's names and roles, their places, their default actions.
// The client runs in the program's own process: Wine does not carry the object across processes.
#include "framework/DeviceScale.h"
#include "tests/win32/accessible/ProgramUnderTest.h"
#include "platform/win32/Win32WindowPeer.h"
// After the framework's headers, as everywhere windows.h is read.
#include "platform/win32/Win32Api.h"
#include "tests/win32/support/MessagePump.h"

#include "tests/win32/support/ActiveAccessibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using enum TTestWindow;

// Runs task once from the message loop a little later, whichever loop is running then (a modal
// dialog's included).
std::function<void()> GLater;
void CALLBACK RunLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    std::function<void()> task = std::move(GLater);
    GLater = nullptr;
    if (task) task();
}
void Later(std::function<void()> task) {
    GLater = std::move(task);
    SetTimer(nullptr, 0, 50, &RunLater);
}

struct TNode {
    LONG Role = 0;
    std::string Name;
    std::string Action;
    LONG State = 0;
};

// What a reader asks of child id of acc (CHILDID_SELF for acc itself).
TNode Read(IAccessible* acc, LONG id) {
    TNode node;
    VARIANT child = ChildVariant(id);
    BSTR text = nullptr;
    if (acc->get_accName(child, &text) == S_OK) node.Name = TakeString(text);
    text = nullptr;
    if (acc->get_accDefaultAction(child, &text) == S_OK) node.Action = TakeString(text);
    VARIANT v;
    VariantInit(&v);
    if (acc->get_accRole(child, &v) == S_OK && v.vt == VT_I4) node.Role = v.lVal;
    VariantInit(&v);
    if (acc->get_accState(child, &v) == S_OK && v.vt == VT_I4) node.State = v.lVal;
    return node;
}

IAccessible* WindowObject(TTestWindow which) {
    HWND window = Win32PeerWindow(PeerOf(which));
    IAccessible* acc = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                  reinterpret_cast<void**>(&acc));
    EXPECT_EQ(hr, S_OK);
    return acc;
}

LONG ChildCount(IAccessible* acc) {
    LONG count = -1;
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    return count;
}

// Checks a dialog's object against its name and its children (role 0: the memo, whose text is read
// from its control as a reader reads it); returns the child id of its button, or 0.
LONG ReadDialog(IAccessible* dialog, const std::string& name, const std::vector<std::pair<LONG, std::string>>& expected) {
    const TNode self = Read(dialog, CHILDID_SELF);
    EXPECT_EQ(self.Role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(self.Name, name);
    if (ChildCount(dialog) != static_cast<LONG>(expected.size())) {
        ADD_FAILURE() << name << " has " << ChildCount(dialog) << " children";
        return 0;
    }
    LONG button = 0;
    for (LONG id = 1; id <= static_cast<LONG>(expected.size()); ++id) {
        const auto& [role, text] = expected[static_cast<std::size_t>(id - 1)];
        if (role == 0) {
            IDispatch* native = nullptr;
            EXPECT_EQ(dialog->get_accChild(ChildVariant(id), &native), S_OK) << "the memo is an object of its own";
            // It is the system's object of the EDIT control.
            IOleWindow* window = nullptr;
            if (native) native->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window));
            HWND edit = nullptr;
            if (window) window->GetWindow(&edit);
            if (window) window->Release();
            wchar_t className[16] = L"";
            if (edit) GetClassNameW(edit, className, 16);
            EXPECT_EQ(std::wstring(className), L"Edit");
            // Its text, as a reader gets it: the value of the control's client object. Wine's system
            // objects do not answer for IAccessible; there the text is what that object would read.
            std::string jokes;
            IAccessible* client = nullptr;
            if (edit && SUCCEEDED(AccessibleObjectFromWindow(edit, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                             reinterpret_cast<void**>(&client))) && client) {
                BSTR value = nullptr;
                EXPECT_EQ(client->get_accValue(ChildVariant(CHILDID_SELF), &value), S_OK);
                jokes = TakeString(value);
                client->Release();
            } else if (edit) {
                std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
                text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
                jokes = win32::Narrow(text);
            }
            EXPECT_NE(jokes.find("Pepíčku"), std::string::npos) << "the memo reads: " << jokes.substr(0, 200);
            if (native) native->Release();
            continue;
        }
        const TNode node = Read(dialog, id);
        EXPECT_EQ(node.Role, role) << name << " " << id;
        EXPECT_EQ(node.Name, text) << name << " " << id;
        if (role == ROLE_SYSTEM_PUSHBUTTON && node.Action == "press") button = id;
    }
    return button;
}

// Where a reader draws its focus box: the control's place on the screen, its logical bounds in the window's
// device pixels at ratio; and the point in its middle finds it again.
void ExpectPlaceOnScreen(IAccessible* acc, HWND window, LONG id, const TRect& bounds, double ratio) {
    SCOPED_TRACE("child " + std::to_string(id) + " at ratio " + std::to_string(ratio));
    const TRect device = TDeviceScale{ratio}.ToDevice(bounds);
    LONG x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, ChildVariant(id)), S_OK);
    POINT corner{device.Left, device.Top};
    ClientToScreen(window, &corner);
    EXPECT_EQ(x, corner.x);
    EXPECT_EQ(y, corner.y);
    EXPECT_EQ(w, device.Width());
    EXPECT_EQ(h, device.Height());
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(acc->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, id);
}

struct TWin32AccessibleTest : testing::Test {
    void SetUp() override {
        CoInitialize(nullptr);
        StartProgram();
        PumpUntil([] { return false; }, 200);
    }
    void TearDown() override {
        StopProgram();
        CoUninitialize();
    }
};

TEST_F(TWin32AccessibleTest, TheMainWindowsObjectHasTheButtonTheLinksTheAphorismAndThePortrait) {
    IAccessible* acc = WindowObject(Main);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(Read(acc, CHILDID_SELF).Name, "Smiralum");
    struct Expected {
        LONG Role;
        std::string Name;
        const char* Action;
        const char* Control;
    };
    const Expected expected[] = {
        {ROLE_SYSTEM_GRAPHIC, "Portrét", "", "Image"},
        {ROLE_SYSTEM_STATICTEXT, QuoteRead(), "", nullptr},
        {ROLE_SYSTEM_PUSHBUTTON, "Beru na vědomí", "press", "KelanButton1"},
        {ROLE_SYSTEM_LINK, "O smíchu", "activate", "Label1"},
        {ROLE_SYSTEM_LINK, "O programu", "activate", "Label3"},
    };
    ASSERT_EQ(ChildCount(acc), static_cast<LONG>(std::size(expected)));
    HWND window = Win32PeerWindow(PeerOf(Main));
    for (LONG id = 1; id <= static_cast<LONG>(std::size(expected)); ++id) {
        const Expected& e = expected[id - 1];
        const TNode node = Read(acc, id);
        EXPECT_EQ(node.Role, e.Role) << id;
        EXPECT_EQ(node.Name, e.Name) << id;
        EXPECT_EQ(node.Action, e.Action) << id;
        IDispatch* simple = nullptr;
        EXPECT_EQ(acc->get_accChild(ChildVariant(id), &simple), S_FALSE) << "a simple element, " << id;
        if (e.Control) ExpectPlaceOnScreen(acc, window, id, ControlBounds(Main, e.Control), 1);
    }
    // Moved to a screen of 192 DPI, the window draws at twice the pixels: a reader is told those.
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT suggested{outer.left, outer.top, outer.left + 2 * (outer.right - outer.left), outer.top + 2 * (outer.bottom - outer.top)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    for (LONG id = 1; id <= static_cast<LONG>(std::size(expected)); ++id)
        if (const char* control = expected[id - 1].Control) ExpectPlaceOnScreen(acc, window, id, ControlBounds(Main, control), 2);
    EXPECT_TRUE(Read(acc, 3).State & STATE_SYSTEM_FOCUSABLE);
    VARIANT focus;
    VariantInit(&focus);
    EXPECT_EQ(acc->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.lVal, 3) << "the button holds the focus";
    acc->Release();
}

TEST_F(TWin32AccessibleTest, TheLinksOpenTheDialogsTheirButtonsCloseThemAndTheMainButtonEndsTheProgram) {
    IAccessible* main = WindowObject(Main);
    ASSERT_NE(main, nullptr);
    struct DialogCase {
        TTestWindow Dialog;
        LONG Link;
        const char* Name;
        std::vector<std::pair<LONG, std::string>> Children;
    };
    const DialogCase dialogs[] = {
        {Jokes, 4, "S úsměvem jde skutečně všechno mnohem líp...",
         {{ROLE_SYSTEM_PUSHBUTTON, "Už dost !"}, {0, ""}}},
        {Dedication, 5, "O tomto programu ...",
         {{ROLE_SYSTEM_STATICTEXT, DedicationRead()},
          {ROLE_SYSTEM_PUSHBUTTON, "Tož to ja"},
          {ROLE_SYSTEM_STATICTEXT, "Napsali autoři Smiralumu léta Páně dva tisíce dvacet šest"}}},
    };
    for (const DialogCase& d : dialogs) {
        bool checked = false;
        std::function<void()> check = [&] {
            if (!IsShown(d.Dialog)) {
                Later(check);  // not open yet
                return;
            }
            IAccessible* dialog = WindowObject(d.Dialog);
            const LONG button = dialog ? ReadDialog(dialog, d.Name, d.Children) : 0;
            // The window behind the modal dialog turns a reader's action down, as it does a click.
            EXPECT_TRUE(Read(main, CHILDID_SELF).State & STATE_SYSTEM_UNAVAILABLE);
            EXPECT_EQ(main->accDoDefaultAction(ChildVariant(3)), S_OK);
            // The dialog's button closes it; should anything above have failed, the close box does.
            if (button) EXPECT_EQ(dialog->accDoDefaultAction(ChildVariant(button)), S_OK);
            else PostMessageW(Win32PeerWindow(PeerOf(d.Dialog)), WM_CLOSE, 0, 0);
            if (dialog) dialog->Release();
            checked = true;
        };
        Later(check);
        ASSERT_EQ(main->accDoDefaultAction(ChildVariant(d.Link)), S_OK);
        ASSERT_TRUE(PumpUntil([&] { return checked && !IsShown(d.Dialog); })) << d.Name;
        EXPECT_EQ(ModalResultOf(d.Dialog), 1) << d.Name << " closed by its button";
        PumpUntil([] { return false; }, 100);
        EXPECT_FALSE(ProgramEnded()) << "the main window's button was pressed from behind the dialog";
    }

    EXPECT_EQ(main->accDoDefaultAction(ChildVariant(1)), DISP_E_MEMBERNOTFOUND) << "the portrait has no action";
    EXPECT_EQ(main->accDoDefaultAction(ChildVariant(3)), S_OK);
    EXPECT_TRUE(PumpUntil([] { return ProgramEnded(); }));
    main->Release();
}

// What a reader that listens hears (NVDA and Narrator take focus and announcements from WinEvents):
// a hook of the program's own process, since Wine does not carry the objects across processes.
struct THeard {
    HWND Window;
    DWORD Event;
    LONG Child;
};
std::vector<THeard> GHeard;
void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT) GHeard.push_back({window, event, child});
}
int Heard(TTestWindow which, DWORD event, LONG child) {
    HWND window = Win32PeerWindow(PeerOf(which));
    return static_cast<int>(std::count_if(GHeard.begin(), GHeard.end(), [&](const THeard& h) {
        return h.Window == window && h.Event == event && h.Child == child;
    }));
}

TEST_F(TWin32AccessibleTest, AListeningReaderHearsEachNewAphorismOnceAndTheFocusOfEachWindowsButton) {
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, &Hear,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    GHeard.clear();
    // A click on the portrait: one new aphorism, told once while it grows (child 2, the panel).
    const std::string before = QuoteRead();
    HWND main = Win32PeerWindow(PeerOf(Main));
    SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 150));
    SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(100, 150));
    EXPECT_NE(QuoteRead(), before);
    EXPECT_TRUE(PumpUntil([] { return Heard(Main, EVENT_OBJECT_LIVEREGIONCHANGED, 2) > 0; }));
    PumpUntil([] { return false; }, 1000);  // the whole growth
    EXPECT_EQ(Heard(Main, EVENT_OBJECT_LIVEREGIONCHANGED, 2), 1);
    EXPECT_EQ(Heard(Main, EVENT_OBJECT_NAMECHANGE, 2), 1);

    // The jokes dialog: its button (child 1) takes the focus; closed, the main window's (child 3) has it again.
    IAccessible* acc = WindowObject(Main);
    ASSERT_NE(acc, nullptr);
    bool heardDialog = false;
    std::function<void()> close = [&] {
        if (!IsShown(Jokes) || Heard(Jokes, EVENT_OBJECT_FOCUS, 1) == 0) {
            Later(close);
            return;
        }
        heardDialog = true;
        GHeard.clear();
        PostMessageW(Win32PeerWindow(PeerOf(Jokes)), WM_KEYDOWN, VK_RETURN, 0);
    };
    Later(close);
    ASSERT_EQ(acc->accDoDefaultAction(ChildVariant(4)), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return heardDialog && !IsShown(Jokes); }));
    EXPECT_TRUE(PumpUntil([] { return Heard(Main, EVENT_OBJECT_FOCUS, 3) > 0; })) << "the focus back on the main button";
    acc->Release();
    UnhookWinEvent(hook);
}

}  // namespace
