// The window peer: a borderless popup or a captioned dialog over the framework's backing surface, its
// messages turned into the framework's calls, its placement and frame reported back.
#include "platform/win32/Win32WindowPeer.h"

#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32Glyphs.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Surfaces.h"
#include "platform/win32/Win32TextView.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

constexpr const wchar_t* ClassName = L"SmiralumWindow";

class TWin32WindowPeer final : public IWindowPeer {
public:
    TWin32WindowPeer(const TWin32WindowContext& context, IWindowSink& sink, const TWindowSpec& spec,
                     const TSurface& backing)
        : FContext(context), FSink(&sink), FBacking(&backing),
          FAlive(std::make_shared<bool>(true)) {
        if (spec.Kind == TWindowKind::Dialog) {
            // A caption with a close box only: no minimise or maximise box, no resizing frame.
            FStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
            FExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        } else {
            // The taskbar entry of the program is the borderless main window's own.
            FStyle = WS_POPUP | WS_CLIPCHILDREN;
            FExStyle = WS_EX_APPWINDOW;
        }
        FClientWidth = spec.ClientWidth;
        FClientHeight = spec.ClientHeight;
        const std::wstring title = win32::Widen(spec.Title);
        CreateWindowExW(FExStyle, ClassName, title.c_str(), FStyle, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                        this);
        if (!FWindow) throw std::runtime_error("A window cannot be made: " + win32::LastErrorText());
        // Sized once Windows can tell the DPI of the screen the window is on.
        UseDpi(Win32SystemWindowDpi(FWindow));
        SetClientSize(FClientWidth, FClientHeight);
        if (spec.Accessible) FAccessible = CreateWin32Accessible(FWindow, *spec.Accessible, FContext.Post);
    }

    ~TWin32WindowPeer() override {
        ReleaseWin32Accessible(std::exchange(FAccessible, nullptr));
        *FAlive = false;
        FSink = nullptr;
        FBacking = nullptr;
        if (FWindow) {
            HWND window = FWindow;
            FWindow = nullptr;
            // From here the window procedure no longer finds this peer.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            ForgetWin32WindowDpi(window);
            DestroyWindow(window);
        }
        for (HICON icon : FIcons)
            if (icon) DestroyIcon(icon);
    }

    HWND Window() const { return FWindow; }

    void AccessibleEvent(int index, TAccessibleEvent event) override { Win32AccessibleEvent(FWindow, index, event); }

    void SetTitle(const std::string& title) override {
        if (FWindow) SetWindowTextW(FWindow, win32::Widen(title).c_str());
    }

    void SetIcon(const TSurface& icon) override {
        if (!FWindow) return;
        // The same picture for the caption and the taskbar; Windows scales it where it needs another size.
        HICON big = IconFromSurface(icon);
        HICON small = big ? CopyIcon(big) : nullptr;
        SendMessageW(FWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        SendMessageW(FWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        for (HICON old : FIcons)
            if (old) DestroyIcon(old);
        FIcons[0] = big;
        FIcons[1] = small;
    }

    void SetClientSize(int width, int height) override {
        FClientWidth = width;
        FClientHeight = height;
        if (!FWindow) return;
        const SIZE outer = OuterSize(width, height);
        SetWindowPos(FWindow, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    double PixelRatio() const override { return FScale.Ratio; }

    void MoveTo(TPoint screenPos) override {
        if (!FWindow) return;
        const POINT at = Win32ToDeviceScreen(screenPos);
        SetWindowPos(FWindow, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TPoint Position() const override {
        RECT r{};
        if (!FWindow || !GetWindowRect(FWindow, &r)) return {};
        return Win32ToLogicalScreen({r.left, r.top});
    }

    TRect FrameMargins() const override {
        // What Windows adds around a client area of this style at the window's DPI, hidden or shown.
        const RECT r = Win32FrameAround({0, 0, 0, 0}, FStyle, FExStyle, FDpi);
        return LogicalMargins({-r.left, -r.top, r.right, r.bottom});
    }

    void Show() override {
        if (FWindow) ShowWindow(FWindow, SW_SHOW);
    }
    void Hide() override {
        if (FWindow) ShowWindow(FWindow, SW_HIDE);
    }
    bool IsShown() const override { return FWindow && IsWindowVisible(FWindow); }

    void SetInputEnabled(bool enabled) override {
        if (!FWindow) return;
        EnableWindow(FWindow, enabled);
        // An activation asked for while disabled (the window behind a modal dialog that just closed)
        // happens now that the window can take it.
        if (enabled && FActivateWhenEnabled) {
            FActivateWhenEnabled = false;
            if (IsWindowVisible(FWindow)) Activate();
        }
    }

    void SetModal(bool modal, IWindowPeer* owner) override {
        if (!FWindow) return;
        // An owned window stays in front of its owner, takes no taskbar entry of its own, and comes
        // forward when the disabled owner is clicked, as Windows' own dialogs do.
        HWND ownerWindow = modal && owner ? Win32PeerWindow(*owner) : nullptr;
        if (ownerWindow == FWindow) ownerWindow = nullptr;
        SetWindowLongPtrW(FWindow, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerWindow));
    }

    void Activate() override {
        if (!FWindow) return;
        if (!IsWindowEnabled(FWindow)) {
            FActivateWhenEnabled = true;
            return;
        }
        SetWindowPos(FWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(FWindow);
        SetActiveWindow(FWindow);
        SetFocus(FWindow);
    }

    void Invalidate(const TRect& region) override {
        if (!FWindow || region.IsEmpty()) return;
        const RECT r = win32::ToRECT(FScale.ToDevice(region));
        InvalidateRect(FWindow, &r, FALSE);
    }

    void Present(const TRect& region) override {
        if (!FWindow || !FBacking || region.IsEmpty()) return;
        HDC dc = GetDC(FWindow);
        PresentSurface(dc, *FBacking, FScale.ToDevice(region));
        ReleaseDC(FWindow, dc);
    }

    bool CanPlaceItself() const override { return true; }

    void StartSystemMove() override {
        if (!FWindow) return;
        // Windows' own move loop, as a drag by the caption starts it.
        ReleaseCapture();
        SendMessageW(FWindow, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }

    std::unique_ptr<ITextViewPeer> CreateTextView(IChildSink& sink) override {
        if (!FWindow) throw std::logic_error("A text view needs a window that still exists");
        return CreateWin32TextView(FWindow, sink, FContext.Glyphs());
    }

    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            auto* created = static_cast<TWin32WindowPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            created->FWindow = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        }
        auto* self = reinterpret_cast<TWin32WindowPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self || !self->FSink) return DefWindowProcW(window, msg, wParam, lParam);
        return self->Message(window, msg, wParam, lParam);
    }

private:
    // The outer size of a window whose client area is that many logical pixels, at dpi.
    SIZE OuterSize(int clientWidth, int clientHeight, UINT dpi) const {
        const TDeviceScale scale{static_cast<double>(dpi) / Win32BaseDpi};
        const RECT client{0, 0, scale.ToDevice(std::max(clientWidth, 0)), scale.ToDevice(std::max(clientHeight, 0))};
        const RECT r = Win32FrameAround(client, FStyle, FExStyle, dpi);
        return {r.right - r.left, r.bottom - r.top};
    }
    SIZE OuterSize(int clientWidth, int clientHeight) const { return OuterSize(clientWidth, clientHeight, FDpi); }

    // A frame's thickness in device pixels as logical pixels, each side rounded to the nearest.
    TRect LogicalMargins(const TRect& device) const {
        const auto side = [this](int d) { return static_cast<int>(std::lround(d / FScale.Ratio)); };
        return {side(device.Left), side(device.Top), side(device.Right), side(device.Bottom)};
    }

    // From now on the window draws and takes input at dpi; its children and screen-reader object read it too.
    void UseDpi(UINT dpi) {
        FDpi = dpi ? dpi : Win32BaseDpi;
        FScale = {static_cast<double>(FDpi) / Win32BaseDpi};
        FInput.SetScale(FScale);
        SetWin32WindowDpi(FWindow, FDpi);
    }

    // The sink may destroy this peer from any of its calls: after one, only locals are used.
    LRESULT Message(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (FInput.Handle(window, *FSink, msg, wParam, lParam)) {
        case TInputOutcome::Handled: return 0;
        case TInputOutcome::PassOn: return DefWindowProcW(window, msg, wParam, lParam);
        case TInputOutcome::NotInput: break;
        }
        switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            const TRect dirty = win32::ToTRect(ps.rcPaint);  // device pixels
            const std::weak_ptr<bool> alive = FAlive;
            if (!dirty.IsEmpty()) FSink->PeerPaint(FScale.ToLogicalOuter(dirty));
            // The framework may have resized the backing since the last paint: its size is taken now.
            if (!alive.expired() && FBacking && !FBacking->IsEmpty()) PresentSurface(dc, *FBacking, dirty);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // every pixel comes from the backing surface
        case WM_GETDPISCALEDSIZE: {
            // Asked before a move to a screen of another DPI: the client area there is exactly the logical
            // size at the new ratio, which a frame scaled by Windows as a whole would miss by a pixel.
            auto* size = reinterpret_cast<SIZE*>(lParam);
            *size = OuterSize(FClientWidth, FClientHeight, static_cast<UINT>(wParam));
            return TRUE;
        }
        case WM_DPICHANGED: {
            // Moved to a screen of another DPI, or its scale was changed: the window goes where Windows
            // suggests, at the size for the new ratio (the suggestion's own, when it asked above), and the
            // framework draws it anew at that ratio.
            const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
            UseDpi(HIWORD(wParam));
            RescaleWin32TextViews(window);
            const SIZE outer = OuterSize(FClientWidth, FClientHeight);
            const std::weak_ptr<bool> alive = FAlive;
            SetWindowPos(window, nullptr, suggested.left, suggested.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            if (!alive.expired() && FSink) FSink->PeerScaleChanged(FScale.Ratio);
            return 0;
        }
        case WM_CLOSE:
            // The framework decides whether this hides the window or ends the program.
            FSink->PeerCloseRequest();
            return 0;
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            const bool placed = !(pos->flags & SWP_NOMOVE) || !(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_SHOWWINDOW) ||
                                (pos->flags & SWP_FRAMECHANGED);
            if (placed && IsWindowVisible(window)) Placed(window);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                // The focus inside the window comes back where it was when the window is active again.
                HWND focus = GetFocus();
                FFocusChild = focus && IsChild(window, focus) ? focus : nullptr;
            } else if (!HIWORD(wParam)) {
                if (FFocusChild && IsWindow(FFocusChild) && IsChild(window, FFocusChild) && IsWindowVisible(FFocusChild))
                    FocusChildQuietly(FFocusChild);
                else
                    SetFocus(window);
            }
            return 0;
        case WM_SETFOCUS:
            // From the next turn of the loop, after the system's own focus event for the window.
            FContext.Post([alive = std::weak_ptr<bool>(FAlive), self = this] {
                if (!alive.expired() && self->FSink) self->FSink->PeerFocused();
            });
            break;
        case WM_GETOBJECT:
            if (const LRESULT answer = AnswerWin32GetObject(FAccessible, wParam, lParam)) return answer;
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            if (HBRUSH brush = Win32TextViewColors(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
            break;
        case WM_CANCELMODE:
            // Someone else takes the mouse (a message box, the system's move loop).
            FInput.ForgetButtons();
            FSink->PeerCaptureLost();
            break;
        case WM_NCDESTROY:
            // Not from the destructor, which unhooks the window first: another program or the window
            // system destroyed it. The framework hears it at the next turn of the loop.
            FWindow = nullptr;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            ForgetWin32WindowDpi(window);
            FContext.Post([alive = std::weak_ptr<bool>(FAlive), self = this] {
                if (!alive.expired() && self->FSink) self->FSink->PeerDestroyed();
            });
            return DefWindowProcW(window, msg, wParam, lParam);
        default:
            break;
        }
        return DefWindowProcW(window, msg, wParam, lParam);
    }

    // Tells the framework where the window system has the window now, with the frame it gave it.
    void Placed(HWND window) {
        RECT outer{}, client{};
        if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return;
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        const TRect margins{origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
                            outer.bottom - (origin.y + client.bottom)};
        FSink->PeerPlaced(Win32ToLogicalScreen({outer.left, outer.top}), LogicalMargins(margins));
    }

    TWin32WindowContext FContext;
    HWND FWindow = nullptr;
    TWin32Accessible* FAccessible = nullptr;  // the client's object for screen readers; they may hold it longer
    DWORD FStyle = 0;
    DWORD FExStyle = 0;
    UINT FDpi = Win32BaseDpi;  // of the screen the window is on, as Windows last told it
    TDeviceScale FScale;       // FDpi as device pixels per logical pixel
    int FClientWidth = 0;      // logical pixels, as the framework asked
    int FClientHeight = 0;
    IWindowSink* FSink;          // null once the peer is going
    const TSurface* FBacking;    // owned by the framework
    std::shared_ptr<bool> FAlive;  // expires with the peer, for work that may outlive it
    TWin32Input FInput;
    HICON FIcons[2] = {nullptr, nullptr};  // big and small
    HWND FFocusChild = nullptr;  // the child that had the focus when the window was last deactivated
    bool FActivateWhenEnabled = false;
};

}  // namespace

void RegisterWin32WindowClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Double clicks are recognised by Windows itself, with the user's own double-click time.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TWin32WindowPeer::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = ClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The window class cannot be registered: " + win32::LastErrorText());
}

void UnregisterWin32WindowClass() { UnregisterClassW(ClassName, GetModuleHandleW(nullptr)); }

std::unique_ptr<IWindowPeer> CreateWin32WindowPeer(const TWin32WindowContext& context, IWindowSink& sink,
                                                   const TWindowSpec& spec, const TSurface& backing) {
    return std::make_unique<TWin32WindowPeer>(context, sink, spec, backing);
}

HWND Win32PeerWindow(IWindowPeer& peer) {
    auto* win = dynamic_cast<TWin32WindowPeer*>(&peer);
    return win ? win->Window() : nullptr;
}
