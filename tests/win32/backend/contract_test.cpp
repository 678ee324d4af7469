// The seams' contracts on the Win32 backend, under Wine. What is Win32's own lies beside this file.
#include "platform/win32/Win32Glyphs.h"
#include "platform/win32/Win32TextView.h"
#include "platform/win32/Win32WindowPeer.h"
#include "tests/contract/AccessibleContract.h"
#include "tests/contract/EventLoopContract.h"
#include "tests/contract/GlyphRendererContract.h"
#include "tests/contract/TextViewContract.h"
#include "tests/contract/WindowPeerContract.h"
#include "tests/win32/backend/Win32TestSupport.h"

#include "tests/win32/support/ActiveAccessibility.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a reader listening for WinEvents in this process heard.
struct THeard {
    // A WinEvent names its source by window, object and child id. Told() needs all three: it keeps
    // what comes from the asked window's client object with a child id above 0.
    HWND Window;
    DWORD Event;
    LONG Object;
    LONG Child;
};
// Hear() appends here, Forget() empties it and Told() filters it. The one list holds the events of
// every window in the process, so an entry means nothing without its Window.
std::vector<THeard> GHeard;
// The hook is out of context, so Windows calls this while the thread that set the hook takes its
// messages. An event raised just now is not in GHeard until messages have been pumped.
void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    GHeard.push_back({window, event, object, child});
}

// The window's client object, as a reader gets it; released when it goes.
class TClientObject {
public:
    explicit TClientObject(IWindowPeer& peer) : FWindow(Win32PeerWindow(peer)) {
        // The static runs CoInitialize once, at the first object made, and COM then stays up for
        // the rest of the run. S_FALSE, for COM already initialized on this thread, counts as
        // success too.
        static const bool com = SUCCEEDED(CoInitialize(nullptr));
        (void)com;
        // On success the object comes with a reference that this class owns. On failure FObject
        // stays null, which Read() answers with an untouched record.
        AccessibleObjectFromWindow(FWindow, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&FObject));
    }
    ~TClientObject() {
        if (FObject) FObject->Release();
    }
    // A copy would release the same reference a second time.
    TClientObject(const TClientObject&) = delete;
    TClientObject& operator=(const TClientObject&) = delete;
    IAccessible* operator->() const { return FObject; }
    HWND Window() const { return FWindow; }

    // Takes CHILDID_SELF (0) for the window itself or an element's id, counted from 1. A property
    // is stored only on S_OK, as S_FALSE means the object has none; whatever is not stored keeps
    // TReadObject's default.
    contract::TReadObject Read(LONG id) const {
        // A role that is not in this table leaves read.Role as it was, so a new kind of element
        // needs a row here before a contract test can see its role.
        static const std::pair<LONG, TAccessibleRole> Roles[] = {
            {ROLE_SYSTEM_CLIENT, arWindow},         {ROLE_SYSTEM_DIALOG, arDialog}, {ROLE_SYSTEM_PUSHBUTTON, arPushButton},
            {ROLE_SYSTEM_LINK, arLink},             {ROLE_SYSTEM_STATICTEXT, arStaticText},
            {ROLE_SYSTEM_GRAPHIC, arImage},
        };
        static const std::pair<LONG, TAccessibleStateFlag> States[] = {
            {STATE_SYSTEM_FOCUSABLE, asFocusable}, {STATE_SYSTEM_FOCUSED, asFocused},     {STATE_SYSTEM_PRESSED, asPressed},
            {STATE_SYSTEM_DEFAULT, asDefault},     {STATE_SYSTEM_UNAVAILABLE, asDisabled}, {STATE_SYSTEM_INVISIBLE, asInvisible},
        };
        contract::TReadObject read;
        if (!FObject) return read;
        const VARIANT child = ChildVariant(id);
        BSTR text = nullptr;
        if (FObject->get_accName(child, &text) == S_OK) read.Name = TakeString(text);
        // Cleared before each call, so that a property that isn't given cannot show the previous
        // one's pointer.
        text = nullptr;
        if (FObject->get_accDescription(child, &text) == S_OK) read.Description = TakeString(text);
        text = nullptr;
        if (FObject->get_accDefaultAction(child, &text) == S_OK) read.Action = TakeString(text);
        VARIANT v;
        VariantInit(&v);
        // A role may also come as a string; only the numeric kind can be looked up in the table.
        if (FObject->get_accRole(child, &v) == S_OK && v.vt == VT_I4)
            for (const auto& [msaa, ours] : Roles)
                if (v.lVal == msaa) read.Role = ours;
        VariantInit(&v);
        // Unlike the role, the state is a set of bits, so several rows can match:
        // STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED includes both asFocusable and asFocused.
        // Bits without a row are dropped.
        if (FObject->get_accState(child, &v) == S_OK && v.vt == VT_I4)
            for (const auto& [msaa, ours] : States)
                if (v.lVal & msaa) read.States.Include(ours);
        return read;
    }

private:
    HWND FWindow;
    IAccessible* FObject = nullptr;
};

// The guards whose time is up, by timer id.
std::vector<UINT_PTR> GExpiredGuards;

// What the contract suites are instantiated with: static functions that drive a window as Windows
// would and read back what it shows and tells. It holds no state of its own; what must last
// between calls is in GHeard and GExpiredGuards.
struct TWin32Backend {
    static IPlatform& Platform() { return TestPlatform(); }

    // Runs the platform's loop until keepRunning says no, and returns true if that came within
    // limitMs. The guard is a thread timer whose message the loop itself dispatches, so it also
    // wakes a loop that is waiting with nothing to do.
    static bool RunLoopWithin(const std::function<bool()>& keepRunning, int limitMs) {
        // A timer procedure is a plain function and can capture nothing, so it leaves the id in
        // GExpiredGuards for this call to find. With no window the system picks the id and the 0
        // passed is ignored. Killing the timer at once keeps it from firing again.
        const UINT_PTR guard = SetTimer(nullptr, 0, static_cast<UINT>(limitMs), [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            GExpiredGuards.push_back(id);
        });
        // Looks for its own id, so that a guard running out in a nested call doesn't end this one.
        const auto expired = [guard] { return std::find(GExpiredGuards.begin(), GExpiredGuards.end(), guard) != GExpiredGuards.end(); };
        TestPlatform().RunLoop([&] { return !expired() && keepRunning(); });
        // Read before the id is erased below; afterwards an expired guard would look like one
        // still running.
        const bool ended = !expired();
        KillTimer(nullptr, guard);
        // The system may hand out the same id again, and a leftover entry would make that later
        // guard expired from its start.
        std::erase(GExpiredGuards, guard);
        return ended;
    }
    static constexpr bool LoopWaits = true;

    static constexpr bool HasWindowSystem = true;
    // Messages as the window system sends them; the keys held are in wParam, which is all the window reads
    // for Shift and Ctrl (Alt it asks the keyboard's state, which sent messages leave alone).
    static void Mouse(IWindowPeer& peer, contract::TMouseAction action, TMouseButton button, TPoint pos, TShiftState held) {
        if (!IsWindowEnabled(Win32PeerWindow(peer))) return;  // Windows sends a disabled window no input
        using A = contract::TMouseAction;
        // The index shared by the three tables below, each in the order left, right, middle.
        const int b = button == TMouseButton::mbLeft ? 0 : button == TMouseButton::mbRight ? 1 : 2;
        static const UINT Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        static const UINT Double[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
        // Any other action is a move, for which the button plays no part.
        const UINT message = action == A::Press ? Down[b] : action == A::Release ? Up[b] : action == A::DoubleClick ? Double[b] : WM_MOUSEMOVE;
        // Only held fills these flags; the button pressed or released is not added by itself.
        WPARAM keys = 0;
        if (held & ssLeft) keys |= MK_LBUTTON;
        if (held & ssRight) keys |= MK_RBUTTON;
        if (held & ssMiddle) keys |= MK_MBUTTON;
        if (held & ssShift) keys |= MK_SHIFT;
        if (held & ssCtrl) keys |= MK_CONTROL;
        // The casts keep the low 16 bits, so a point left of or above the client area survives: -5
        // goes out as 0xFFFB, which read as a signed 16-bit number is -5 again.
        SendMessageW(Win32PeerWindow(peer), message, keys, MAKELPARAM(static_cast<WORD>(pos.X), static_cast<WORD>(pos.Y)));
    }
    static void RequestClose(IWindowPeer& peer) { SendMessageW(Win32PeerWindow(peer), WM_CLOSE, 0, 0); }
    // The modifiers held go into the keyboard's state, where the window reads them; Alt makes the messages
    // the system's kind, as Windows does.
    static void Key(IWindowPeer& peer, bool press, std::uint16_t vk, TShiftState held, char32_t typed, bool repeat = false) {
        HWND window = Win32PeerWindow(peer);
        if (!IsWindowEnabled(window)) return;
        // The whole keyboard state is saved, because it belongs to the thread and would otherwise
        // carry the held modifiers into the next test.
        BYTE keys[256], saved[256];
        GetKeyboardState(keys);
        std::copy(std::begin(keys), std::end(keys), std::begin(saved));
        // The high bit, 0x80, marks a key as down.
        keys[VK_SHIFT] = (held & ssShift) ? 0x80 : 0;
        keys[VK_CONTROL] = (held & ssCtrl) ? 0x80 : 0;
        keys[VK_MENU] = (held & ssAlt) ? 0x80 : 0;
        SetKeyboardState(keys);
        const bool alt = (held & ssAlt) != 0;
        // Bit 29 is the context code, set while Alt is down.
        const LPARAM context = alt ? (1 << 29) : 0;
        if (press) {
            // Bit 30: the key was down before this message.
            const LPARAM was = repeat ? (1 << 30) : 0;
            SendMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, context | was);
            // A typed value of 0 stands for a key that makes no character. The character is sent
            // by hand because sent messages do not pass through TranslateMessage.
            if (typed) SendMessageW(window, alt ? WM_SYSCHAR : WM_CHAR, typed, context | was);
        } else {
            // A release always has bit 30, the key was down before, and bit 31, it is now going
            // up.
            SendMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, vk, context | (1 << 30) | (1u << 31));
        }
        // SendMessageW returns only after the window has handled the message, so the state can be
        // put back here without the window missing it.
        SetKeyboardState(saved);
    }

    static constexpr bool ShowsPixels = true;
    static TColor Shown(IWindowPeer& peer, int x, int y) {
        HWND window = Win32PeerWindow(peer);
        HDC dc = GetDC(window);
        // Pure red arrives as 0x0000FF: the low byte gives 255 for red, the next two give 0 for
        // green and blue.
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return RGB(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);  // GDI keeps blue in the high byte
    }
    // Captures the window's handle and not the peer, so the function can still be asked after the
    // peer is gone.
    static std::function<bool()> Alive(IWindowPeer& peer) {
        return [window = Win32PeerWindow(peer)] { return IsWindow(window) != FALSE; };
    }
    static std::string Title(IWindowPeer& peer) {
        // Holds up to 255 characters and the terminator; a longer title is cut.
        wchar_t title[256] = {};
        GetWindowTextW(Win32PeerWindow(peer), title, 256);
        return win32::Narrow(title);
    }

    // The reader: Active Accessibility in this process (Wine does not carry the object across processes).
    static contract::TReadObject ReadWindow(IWindowPeer& peer) { return TClientObject(peer).Read(CHILDID_SELF); }
    // Gives -1 if the object sets no count, which cannot be mistaken for a window without
    // elements.
    static int ReadCount(IWindowPeer& peer) {
        LONG count = -1;
        TClientObject(peer)->get_accChildCount(&count);
        return static_cast<int>(count);
    }
    // The contract counts elements from 0, while child id 0 is the window itself, so element 0 is
    // child 1.
    static contract::TReadObject ReadChild(IWindowPeer& peer, int index) { return TClientObject(peer).Read(index + 1); }
    static int ReadFocus(IWindowPeer& peer) {
        VARIANT focus;
        VariantInit(&focus);
        // Child 3 in focus gives 2. The focus on the window itself (child 0), no focus, or an
        // answer that is not a child id gives -1.
        return TClientObject(peer)->get_accFocus(&focus) == S_OK && focus.vt == VT_I4 && focus.lVal > 0 ? focus.lVal - 1 : -1;
    }
    // Readers ask in screen coordinates.
    static int ReadHit(IWindowPeer& peer, TPoint client) {
        const TClientObject object(peer);
        POINT p{client.X, client.Y};
        ClientToScreen(object.Window(), &p);
        VARIANT hit;
        VariantInit(&hit);
        // A point outside the object is answered with S_FALSE and an empty variant, which makes it
        // AccessibleNowhere.
        if (object->accHitTest(p.x, p.y, &hit) != S_OK || hit.vt != VT_I4) return AccessibleNowhere;
        return hit.lVal == CHILDID_SELF ? AccessibleSelf : static_cast<int>(hit.lVal) - 1;
    }
    static void DoAction(IWindowPeer& peer, int index) { TClientObject(peer)->accDoDefaultAction(ChildVariant(index + 1)); }
    // Gives the events heard for this peer's elements since Forget(), in the order heard and with
    // indices from 0. Events about the window itself, and kinds without a row in the table, are
    // left out.
    static std::vector<contract::TToldEvent> Told(IWindowPeer& peer) {
        static const std::pair<DWORD, TAccessibleEvent> Events[] = {
            {EVENT_OBJECT_FOCUS, aeFocus},
            {EVENT_OBJECT_NAMECHANGE, aeNameChanged},
            {EVENT_OBJECT_LIVEREGIONCHANGED, aeAnnounce},
        };
        std::vector<contract::TToldEvent> told;
        for (const THeard& h : GHeard)
            if (h.Window == Win32PeerWindow(peer) && h.Object == OBJID_CLIENT && h.Child > 0)
                for (const auto& [msaa, ours] : Events)
                    if (h.Event == msaa) told.push_back({static_cast<int>(h.Child) - 1, ours});
        return told;
    }
    // Must come before the action whose events a test wants: the first call sets the hook, and
    // nothing is heard until then. It empties the list for all windows, whichever peer is given.
    static void Forget(IWindowPeer&) {
        // The hook covers the whole range of event numbers between the two, hence more kinds than
        // Told() knows, but only from this process; thread 0 means all its threads. It is set once
        // and kept until the process ends.
        static const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, &Hear,
                                                          GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        (void)hook;
        GHeard.clear();
    }
    static bool Listens() { return true; }
    // Active Accessibility has no word for a live region: the announcement event says it.
    static constexpr TAccessibleStates Unsaid{asLive};
    static bool OwnedBy(IWindowPeer& window, IWindowPeer& owner) {
        // GW_OWNER asks for the owner of a top-level window, which is not the parent of a child
        // window.
        return GetWindow(Win32PeerWindow(window), GW_OWNER) == Win32PeerWindow(owner);
    }
};

}  // namespace

// The text view is an EDIT control: its own font measures, its own key handling moves and selects. The
// control counts a line break as two characters, CR and LF.
struct TWin32TextViews : TWin32Backend {
    // Asked for anew at each use, because changing the wrapping or the scroll bars replaces the
    // control and the old handle dies.
    static HWND Edit(ITextViewPeer& view) { return Win32TextViewWindow(view); }
    static LRESULT Send(ITextViewPeer& view, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(Edit(view), msg, wParam, lParam);
    }
    static LRESULT LineStart(ITextViewPeer& view, int line) { return Send(view, EM_LINEINDEX, static_cast<WPARAM>(line)); }
    static std::wstring Text(ITextViewPeer& view) {
        // One more than the length makes room for the terminator. The length reported may be
        // larger than the text, so the string is then cut to the count really copied.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Edit(view))) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(Edit(view), text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static double TextAreaWidth(ITextViewPeer& view) {
        RECT area{};
        // The formatting rectangle is the part the control lays text out in, which can be narrower
        // than its client area.
        Send(view, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        return area.right - area.left;
    }
    static double LineWidth(ITextViewPeer& view, int line) {
        const LRESULT start = LineStart(view, line);
        // EM_LINELENGTH wants a character index and not a line number, so the line's start is
        // passed. The length leaves out the line break.
        const std::wstring text = Text(view).substr(static_cast<std::size_t>(start),
                                                    static_cast<std::size_t>(Send(view, EM_LINELENGTH, static_cast<WPARAM>(start))));
        HDC dc = GetDC(Edit(view));
        // A fresh DC has the system font selected; without the control's own font the width would
        // be that of other glyphs.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(Send(view, WM_GETFONT)));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(Edit(view), dc);
        return size.cx;
    }
    static void PlaceCaret(ITextViewPeer& view, int line) {
        const LRESULT start = LineStart(view, line);
        // Equal ends make an empty selection, which is just the caret.
        Send(view, EM_SETSEL, static_cast<WPARAM>(start), start);
    }
    static int LineLeft(ITextViewPeer& view, int line) {
        // The low word is x. It is read as signed because a line scrolled off to the left starts
        // at a negative x.
        return static_cast<short>(LOWORD(Send(view, EM_POSFROMCHAR, static_cast<WPARAM>(LineStart(view, line)))));
    }
    static bool CaretAtEndOf(ITextViewPeer& view, int line) {
        DWORD caret = 0;
        Send(view, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        const LRESULT start = LineStart(view, line);
        return static_cast<LRESULT>(caret) == start + Send(view, EM_LINELENGTH, static_cast<WPARAM>(start));
    }
    // As the message loop would deliver the key: Ctrl or Shift held in the keyboard's state, the key's
    // messages, and with Ctrl the control character TranslateMessage makes of a letter.
    static void PressKey(ITextViewPeer& view, std::uint16_t vk, TShiftState shift) {
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE ctrl = keys[VK_CONTROL], shiftKey = keys[VK_SHIFT];
        keys[VK_CONTROL] = (shift & ssCtrl) ? 0x80 : 0;
        keys[VK_SHIFT] = (shift & ssShift) ? 0x80 : 0;
        SetKeyboardState(keys);
        Send(view, WM_KEYDOWN, vk);
        // Maps A to Z onto 1 to 26, so Ctrl+C sends character 3.
        if ((shift & ssCtrl) && vk >= 'A' && vk <= 'Z') Send(view, WM_CHAR, vk - 'A' + 1);
        Send(view, WM_KEYUP, vk);
        // Only the two entries changed above are put back; the rest of the array still holds what
        // was read at the start.
        keys[VK_CONTROL] = ctrl;
        keys[VK_SHIFT] = shiftKey;
        SetKeyboardState(keys);
    }
    static std::string SelectedText(ITextViewPeer& view) {
        DWORD start = 0, end = 0;
        Send(view, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // Cut before the line breaks are shortened, because the control's positions count CR and
        // LF separately.
        std::wstring text = Text(view).substr(start, end - start);
        // Turns each CR LF into the single LF that the contract's strings use.
        for (std::size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) text.replace(at, 2, L"\n");
        return win32::Narrow(text);
    }
    // Lists the menu as text without opening it. A view for which no menu is made, such as an
    // editable one, gives an empty list.
    static std::vector<std::string> MenuEntries(ITextViewPeer& view) {
        std::vector<std::string> entries;
        HMENU menu = CreateWin32TextViewMenu(Edit(view));
        if (!menu) return entries;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR) continue;
            wchar_t text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            std::string entry = win32::Narrow(text);
            // A tab in a menu string separates the caption from the shortcut; the bar makes that
            // visible in the expected strings.
            if (const std::size_t tab = entry.find('\t'); tab != std::string::npos) entry[tab] = '|';
            entries.push_back(entry + ((state & MF_GRAYED) ? " (disabled)" : ""));
        }
        // The menu is attached to no window, so nothing else would free it.
        DestroyMenu(menu);
        return entries;
    }
};

// The suites and their tests are defined in the contract headers; these lines register them for
// this backend, with Win32 as the prefix of their names.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, EventLoopContract, TWin32Backend);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, WindowPeerContract, TWin32Backend);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, AccessibleContract, TWin32Backend);
// GDI's hinting may leave the alphabet's ink a row short of the cell's edges.
using TGdiFont = contract::TOwnRenderer<TWin32GlyphRenderer, true, 1>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, GlyphRendererContract, TGdiFont);
// Takes the derived type, which adds the text view's functions to the window and loop functions it
// inherits from TWin32Backend.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, TextViewContract, TWin32TextViews);
