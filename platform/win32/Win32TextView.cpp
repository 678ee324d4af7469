// The EDIT control scrolls, selects and copies by itself; the dialog keys and its focus go back to
// the framework, and Alt accelerators to the window it sits in.
#include "platform/win32/Win32TextView.h"

#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32Glyphs.h"

#include <stdexcept>

namespace {

constexpr const wchar_t* ViewProperty = L"SmiralumTextView";
constexpr int TextViewMargin = 1;  // logical pixels between the border and the text, left and right
bool GQuietFocus = false;  // set while the program itself moves the focus into a view

class TWin32TextView final : public ITextViewPeer {
public:
    TWin32TextView(HWND parent, IChildSink& sink, TWin32GlyphRenderer& glyphs)
        : FParent(parent), FSink(&sink), FGlyphs(glyphs) {
        FBrush = CreateSolidBrush(win32::ColorRefOf(FBackground));
        Create(L"");
    }

    ~TWin32TextView() override {
        FSink = nullptr;
        Destroy();
        if (FBrush) DeleteObject(FBrush);
        if (FFont) DeleteObject(FFont);
    }

    HWND Window() const { return FWindow; }
    const TTextViewMenu& Menu() const { return FMenu; }

    void SetBounds(const TRect& r) override {
        FBounds = r;
        const TRect d = DeviceBounds();
        if (FWindow)
            SetWindowPos(FWindow, nullptr, d.Left, d.Top, std::max(d.Width(), 0), std::max(d.Height(), 0),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void SetVisible(bool visible) override {
        FVisible = visible;
        if (FWindow) ShowWindow(FWindow, visible ? SW_SHOWNA : SW_HIDE);
    }
    void SetEnabled(bool enabled) override {
        FEnabled = enabled;
        if (FWindow) EnableWindow(FWindow, enabled);
    }
    void SetFocused(bool focused) override {
        if (!FWindow) return;
        if (focused) FocusChildQuietly(FWindow);
        else if (GetFocus() == FWindow) SetFocus(FParent);
    }
    void SetFont(const TFontSpec& font, TColor color) override {
        // A font of the view's own, at the device size: the renderer's may go when its cache is cleared.
        const LOGFONTW log = FGlyphs.LogFont(AtDeviceSize(font, Win32WindowScale(FParent)));
        HFONT next = CreateFontIndirectW(&log);
        if (!next) throw std::runtime_error("Windows cannot make the font " + font.Name + ": " + win32::LastErrorText());
        if (FWindow) {
            SendMessageW(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(next), TRUE);
            SetMargins();
        }
        if (FFont) DeleteObject(FFont);
        FFont = next;
        FFontSpec = font;
        FTextColor = color;
        Repaint();
    }
    // The parent window now draws at another ratio: the same logical place and font in its device pixels.
    void Rescale() {
        SetBounds(FBounds);
        if (FFont) SetFont(FFontSpec, FTextColor);
        else if (FWindow) SetMargins();
    }
    void SetColor(TColor background) override {
        FBackground = background;
        HBRUSH next = CreateSolidBrush(win32::ColorRefOf(background));
        if (FBrush) DeleteObject(FBrush);
        FBrush = next;
        Repaint();
    }
    void SetReadOnly(bool readOnly) override {
        FReadOnly = readOnly;
        if (FWindow) SendMessageW(FWindow, EM_SETREADONLY, readOnly, 0);
    }
    void SetScrollBars(TScrollStyle bars) override {
        if (bars == FBars) return;
        FBars = bars;
        Remake();
    }
    void SetWordWrap(bool wrap) override {
        if (wrap == FWrap) return;
        FWrap = wrap;
        Remake();
    }
    void SetMenu(const TTextViewMenu& menu) override { FMenu = menu; }
    void SetLines(const std::vector<std::string>& lines) override {
        std::wstring text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) text += L"\r\n";
            text += win32::Widen(lines[i]);
        }
        if (FWindow) SetWindowTextW(FWindow, text.c_str());
    }

    HBRUSH Colors(HDC dc) const {
        SetTextColor(dc, win32::ColorRefOf(FTextColor));
        SetBkColor(dc, win32::ColorRefOf(FBackground));
        return FBrush;
    }

private:
    DWORD Style() const {
        DWORD style = WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
        if (FReadOnly) style |= ES_READONLY;
        if (FBars == TScrollStyle::ssVertical || FBars == TScrollStyle::ssBoth) style |= WS_VSCROLL;
        if (FBars == TScrollStyle::ssHorizontal || FBars == TScrollStyle::ssBoth) style |= WS_HSCROLL;
        // Without wrapping the view follows the caret sideways.
        if (!FWrap) style |= ES_AUTOHSCROLL;
        if (FVisible) style |= WS_VISIBLE;
        if (!FEnabled) style |= WS_DISABLED;
        return style;
    }

    // The bounds in the parent's device pixels.
    TRect DeviceBounds() const { return Win32WindowScale(FParent).ToDevice(FBounds); }

    void Create(const std::wstring& text) {
        const TRect d = DeviceBounds();
        FWindow = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(), Style(), d.Left, d.Top, std::max(d.Width(), 0),
                                  std::max(d.Height(), 0), FParent, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!FWindow) throw std::runtime_error("The text view cannot be made: " + win32::LastErrorText());
        SetPropW(FWindow, ViewProperty, this);
        FEditProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWin32TextView::Proc)));
        // No limit on the text the program puts in.
        SendMessageW(FWindow, EM_SETLIMITTEXT, 0, 0);
        if (FFont) SendMessageW(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
        SetMargins();
    }

    // A new font brings margins of its own, derived from its character widths;
    // the memo's lines are laid out for the classic pixel a side.
    void SetMargins() {
        const int margin = Win32WindowScale(FParent).ToDevice(TextViewMargin);
        SendMessageW(FWindow, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
    }

    void Destroy() {
        if (!FWindow) return;
        HWND window = FWindow;
        Detach(window);
        DestroyWindow(window);
    }

    void Detach(HWND window) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FEditProc));
        RemovePropW(window, ViewProperty);
        FWindow = nullptr;
    }

    // Scroll bars and wrapping are fixed when an EDIT is made: a new one takes over the text, the
    // selection, the scroll position and the focus.
    void Remake() {
        if (!FWindow) return;
        const int length = GetWindowTextLengthW(FWindow);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(FWindow, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        DWORD start = 0, end = 0;
        SendMessageW(FWindow, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const LRESULT firstLine = SendMessageW(FWindow, EM_GETFIRSTVISIBLELINE, 0, 0);
        const bool focused = GetFocus() == FWindow;
        Destroy();
        Create(text);
        SendMessageW(FWindow, EM_SETSEL, start, end);
        SendMessageW(FWindow, EM_LINESCROLL, 0, firstLine);
        if (focused) FocusChildQuietly(FWindow);
    }

    void Repaint() {
        if (FWindow) InvalidateRect(FWindow, nullptr, TRUE);
    }

    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<TWin32TextView*>(GetPropW(window, ViewProperty));
        if (!self) return DefWindowProcW(window, msg, wParam, lParam);
        const WNDPROC editProc = self->FEditProc;
        switch (msg) {
        case WM_KEYDOWN:
            // The form decides what Tab, Enter and Escape do: move the focus, press a button.
            if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) {
                if (self->FSink)
                    self->FSink->ChildKeyDown(static_cast<std::uint16_t>(wParam),
                                              static_cast<TShiftState>(win32::KeyboardShiftState() | ((lParam & (1 << 30)) ? ssRepeat : 0)));
                return 0;
            }
            // Ctrl+A selects the whole text, which a multi-line EDIT does not do by itself everywhere.
            if (wParam == 'A' && win32::KeyboardShiftState() == ssCtrl) {
                RunWin32TextViewCommand(window, TextViewSelectAll);
                return 0;
            }
            break;
        case WM_CHAR:
            // Their characters would be typed into an editable view, or beeped at by a read-only one;
            // Ctrl+A's is the selection made above.
            if (wParam == L'\t' || wParam == L'\r' || wParam == L'\n' || wParam == 0x1B || wParam == 0x01) return 0;
            break;
        case WM_CONTEXTMENU:
            if (HMENU menu = CreateWin32TextViewMenu(window)) {
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (lParam == -1) {
                    // From the keyboard: at the view's top left corner.
                    at = {0, 0};
                    ClientToScreen(window, &at);
                }
                const UINT command = static_cast<UINT>(
                    TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr));
                DestroyMenu(menu);
                // The menu's loop dispatched other messages: the view may be gone since.
                if (command && IsWindow(window)) RunWin32TextViewCommand(window, command);
                return 0;
            }
            break;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            // Alt accelerators belong to the window's controls, as with the focus on the window itself.
            return SendMessageW(self->FParent, msg, wParam, lParam);
        case WM_SETFOCUS:
            if (!GQuietFocus && self->FSink) self->FSink->ChildFocused();
            break;
        case WM_NCDESTROY:
            // Gone with its parent window.
            self->Detach(window);
            return CallWindowProcW(editProc, window, msg, wParam, lParam);
        default:
            break;
        }
        return CallWindowProcW(editProc, window, msg, wParam, lParam);
    }

    HWND FParent;
    HWND FWindow = nullptr;
    WNDPROC FEditProc = nullptr;
    IChildSink* FSink;
    TWin32GlyphRenderer& FGlyphs;
    TTextViewMenu FMenu;  // what a read-only view's context menu says
    HFONT FFont = nullptr;
    TFontSpec FFontSpec;  // FFont's, at the logical size
    HBRUSH FBrush = nullptr;
    TColor FBackground = clWhite;
    TColor FTextColor = clBlack;
    TRect FBounds;  // logical pixels of the parent's client area
    TScrollStyle FBars = TScrollStyle::ssNone;
    bool FWrap = true;
    bool FReadOnly = false;
    bool FVisible = false;
    bool FEnabled = true;
};

}  // namespace

std::unique_ptr<ITextViewPeer> CreateWin32TextView(HWND parent, IChildSink& sink, TWin32GlyphRenderer& glyphs) {
    return std::make_unique<TWin32TextView>(parent, sink, glyphs);
}

HBRUSH Win32TextViewColors(HWND child, HDC dc) {
    const auto* view = static_cast<const TWin32TextView*>(GetPropW(child, ViewProperty));
    return view ? view->Colors(dc) : nullptr;
}

void FocusChildQuietly(HWND child) {
    const bool outer = GQuietFocus;
    GQuietFocus = true;
    SetFocus(child);
    GQuietFocus = outer;
}

HMENU CreateWin32TextViewMenu(HWND edit) {
    const auto* view = static_cast<const TWin32TextView*>(GetPropW(edit, ViewProperty));
    if (!view || !(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY)) return nullptr;
    const TTextViewMenu& items = view->Menu();
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    HMENU menu = CreatePopupMenu();
    // A menu item shows its shortcut after a tab.
    auto text = [](const TTextViewMenuItem& item) { return win32::Widen(item.Caption + "\t" + item.Shortcut); };
    // The control counts a line break as two characters in its length and its selection alike.
    const TTextViewMenuState state = items.StateFor({static_cast<std::size_t>(GetWindowTextLengthW(edit)), start, end});
    AppendMenuW(menu, MF_STRING | (state.Copy ? MF_ENABLED : MF_GRAYED), TextViewCopy, text(items.Copy).c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (state.SelectAll ? MF_ENABLED : MF_GRAYED), TextViewSelectAll,
                text(items.SelectAll).c_str());
    return menu;
}

void RunWin32TextViewCommand(HWND edit, UINT command) {
    if (command == TextViewCopy) SendMessageW(edit, WM_COPY, 0, 0);
    else if (command == TextViewSelectAll) SendMessageW(edit, EM_SETSEL, 0, -1);
}

HWND Win32TextViewWindow(ITextViewPeer& view) {
    auto* win = dynamic_cast<TWin32TextView*>(&view);
    return win ? win->Window() : nullptr;
}

void RescaleWin32TextViews(HWND parent) {
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM) -> BOOL {
            if (auto* view = static_cast<TWin32TextView*>(GetPropW(child, ViewProperty))) view->Rescale();
            return TRUE;
        },
        0);
}
