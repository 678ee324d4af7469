// The seams' contracts on the Win32 backend, under Wine. What is Win32's own lies beside this file.
#include "platform/win32/Win32Glyphs.h"
#include "platform/win32/Win32WindowPeer.h"
#include "tests/contract/EventLoopContract.h"
#include "tests/contract/GlyphRendererContract.h"
#include "tests/contract/WindowPeerContract.h"
#include "tests/win32/backend/Win32TestSupport.h"

#include <algorithm>
#include <vector>

namespace {

// The guards whose time is up, by timer id.
std::vector<UINT_PTR> GExpiredGuards;

struct TWin32Backend {
    static IPlatform& Platform() { return TestPlatform(); }

    static bool RunLoopWithin(const std::function<bool()>& keepRunning, int limitMs) {
        const UINT_PTR guard = SetTimer(nullptr, 0, static_cast<UINT>(limitMs), [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            GExpiredGuards.push_back(id);
        });
        const auto expired = [guard] { return std::find(GExpiredGuards.begin(), GExpiredGuards.end(), guard) != GExpiredGuards.end(); };
        TestPlatform().RunLoop([&] { return !expired() && keepRunning(); });
        const bool ended = !expired();
        KillTimer(nullptr, guard);
        std::erase(GExpiredGuards, guard);
        return ended;
    }
    static constexpr bool LoopWaits = true;

    static constexpr bool HasWindowSystem = true;
    // Messages as the window system sends them; the keys held are in wParam, which is all the window reads
    // for Shift and Ctrl (Alt it asks the keyboard's state, which sent messages leave alone).
    static void Mouse(IWindowPeer& peer, contract::TMouseAction action, TMouseButton button, TPoint pos, TShiftState held) {
        using A = contract::TMouseAction;
        const int b = button == TMouseButton::mbLeft ? 0 : button == TMouseButton::mbRight ? 1 : 2;
        static const UINT Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        static const UINT Double[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
        const UINT message = action == A::Press ? Down[b] : action == A::Release ? Up[b] : action == A::DoubleClick ? Double[b] : WM_MOUSEMOVE;
        WPARAM keys = 0;
        if (held & ssLeft) keys |= MK_LBUTTON;
        if (held & ssRight) keys |= MK_RBUTTON;
        if (held & ssMiddle) keys |= MK_MBUTTON;
        if (held & ssShift) keys |= MK_SHIFT;
        if (held & ssCtrl) keys |= MK_CONTROL;
        SendMessageW(Win32PeerWindow(peer), message, keys, MAKELPARAM(static_cast<WORD>(pos.X), static_cast<WORD>(pos.Y)));
    }
    static void RequestClose(IWindowPeer& peer) { SendMessageW(Win32PeerWindow(peer), WM_CLOSE, 0, 0); }

    static constexpr bool ShowsPixels = true;
    static TColor Shown(IWindowPeer& peer, int x, int y) {
        HWND window = Win32PeerWindow(peer);
        HDC dc = GetDC(window);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return RGB(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);  // GDI keeps blue in the high byte
    }
    static std::function<bool()> Alive(IWindowPeer& peer) {
        return [window = Win32PeerWindow(peer)] { return IsWindow(window) != FALSE; };
    }
    static std::string Title(IWindowPeer& peer) {
        wchar_t title[256] = {};
        GetWindowTextW(Win32PeerWindow(peer), title, 256);
        return win32::Narrow(title);
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, EventLoopContract, TWin32Backend);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, WindowPeerContract, TWin32Backend);
// GDI's hinting may leave the alphabet's ink a row short of the cell's edges.
using TGdiFont = contract::TOwnRenderer<TWin32GlyphRenderer, true, 1>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, GlyphRendererContract, TGdiFont);
