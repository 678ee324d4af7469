// Mouse capture and double clicks, virtual keys and typed characters (surrogate pairs joined).
#include "platform/win32/Win32Input.h"

namespace {

struct TButtonMessage {
    TMouseButton Button;
    unsigned Flag;      // its MK_ flag
    bool Down;
    bool DoubleClick;   // the second press of a double click (the class asks for CS_DBLCLKS)
};

bool ButtonMessage(UINT msg, TButtonMessage& out) {
    switch (msg) {
    case WM_LBUTTONDOWN: out = {TMouseButton::mbLeft, MK_LBUTTON, true, false}; return true;
    case WM_LBUTTONDBLCLK: out = {TMouseButton::mbLeft, MK_LBUTTON, true, true}; return true;
    case WM_LBUTTONUP: out = {TMouseButton::mbLeft, MK_LBUTTON, false, false}; return true;
    case WM_RBUTTONDOWN: out = {TMouseButton::mbRight, MK_RBUTTON, true, false}; return true;
    case WM_RBUTTONDBLCLK: out = {TMouseButton::mbRight, MK_RBUTTON, true, true}; return true;
    case WM_RBUTTONUP: out = {TMouseButton::mbRight, MK_RBUTTON, false, false}; return true;
    case WM_MBUTTONDOWN: out = {TMouseButton::mbMiddle, MK_MBUTTON, true, false}; return true;
    case WM_MBUTTONDBLCLK: out = {TMouseButton::mbMiddle, MK_MBUTTON, true, true}; return true;
    case WM_MBUTTONUP: out = {TMouseButton::mbMiddle, MK_MBUTTON, false, false}; return true;
    default: return false;
    }
}

}  // namespace

TShiftState MouseShiftState(WPARAM wParam) {
    TShiftState s = 0;
    if (wParam & MK_SHIFT) s |= ssShift;
    if (wParam & MK_CONTROL) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (wParam & MK_LBUTTON) s |= ssLeft;
    if (wParam & MK_RBUTTON) s |= ssRight;
    if (wParam & MK_MBUTTON) s |= ssMiddle;
    return s;
}

TPoint MousePosition(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

TInputOutcome TWin32Input::Handle(HWND window, IWindowSink& sink, UINT msg, WPARAM wParam, LPARAM lParam) {
    TButtonMessage b;
    if (ButtonMessage(msg, b)) {
        const TPoint pos = FScale.FloorToLogical(MousePosition(lParam));
        TShiftState shift = MouseShiftState(wParam);
        if (b.Down) {
            // Held buttons keep the mouse: a drag that leaves the window still reports to it.
            if (FButtons == 0 && GetCapture() != window) SetCapture(window);
            FButtons |= b.Flag;
            if (b.DoubleClick) shift |= ssDouble;
            sink.PeerMouseDown(b.Button, shift, pos, b.DoubleClick);
        } else {
            FButtons &= ~b.Flag;
            if (FButtons == 0 && GetCapture() == window) ReleaseCapture();
            sink.PeerMouseUp(b.Button, shift, pos);
        }
        return TInputOutcome::Handled;
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        sink.PeerMouseMove(MouseShiftState(wParam), FScale.FloorToLogical(MousePosition(lParam)));
        return TInputOutcome::Handled;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) FButtons = 0;
        return TInputOutcome::Handled;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Bit 30: the key was down before this message (auto-repeat, or held since before the focus came).
        sink.PeerKeyDown(static_cast<std::uint16_t>(wParam),
                         static_cast<TShiftState>(win32::KeyboardShiftState() | ((lParam & (1 << 30)) ? ssRepeat : 0)));
        // Alt+F4 and the menu keys are the window system's as well.
        return msg == WM_SYSKEYDOWN ? TInputOutcome::PassOn : TInputOutcome::Handled;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        sink.PeerKeyUp(static_cast<std::uint16_t>(wParam), win32::KeyboardShiftState());
        return msg == WM_SYSKEYUP ? TInputOutcome::PassOn : TInputOutcome::Handled;
    case WM_CHAR:
    case WM_SYSCHAR: {
        const bool alt = msg == WM_SYSCHAR;
        // Alt+Space opens the window menu, as everywhere on the desktop.
        if (alt && wParam == L' ') return TInputOutcome::PassOn;
        const auto unit = static_cast<wchar_t>(wParam);
        char32_t ch = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            FHighSurrogate = unit;
            return TInputOutcome::Handled;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            const wchar_t high = FHighSurrogate;
            FHighSurrogate = 0;
            if (high == 0) return TInputOutcome::Handled;  // half a character is none
            ch = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
        } else {
            FHighSurrogate = 0;
        }
        // Handled whatever the framework makes of it: DefWindowProc would beep at an Alt+letter no menu takes.
        // Bit 30: the key was already down.
        sink.PeerChar(ch, alt, (lParam & (1 << 30)) != 0);
        return TInputOutcome::Handled;
    }
    default:
        return TInputOutcome::NotInput;
    }
}
