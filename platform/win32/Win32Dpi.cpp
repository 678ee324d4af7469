// Pixel ratios from Windows' DPI functions, looked up at run time: Windows 7 has none of them and Windows 8.1
// only the monitor's, so each falls back to the one system DPI every older Windows scales by.
#include "platform/win32/Win32Dpi.h"

#include <vector>

namespace {

constexpr const wchar_t* DpiProperty = L"SmiralumDpi";

struct TDpiFunctions {
    UINT(WINAPI* ForWindow)(HWND) = nullptr;
    BOOL(WINAPI* AdjustForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    HRESULT(WINAPI* ForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;  // shcore's, MDT_EFFECTIVE_DPI = 0

    TDpiFunctions() {
        if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
            Find(ForWindow, user, "GetDpiForWindow");
            Find(AdjustForDpi, user, "AdjustWindowRectExForDpi");
        }
        // Loaded for the program's whole life: the functions are asked for until it ends.
        if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) Find(ForMonitor, shcore, "GetDpiForMonitor");
    }
    template <class F>
    static void Find(F& function, HMODULE module, const char* name) {
        function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

const TDpiFunctions& Dpi() {
    static const TDpiFunctions functions;
    return functions;
}

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : Win32BaseDpi;
}

UINT MonitorDpi(HMONITOR monitor) {
    UINT x = 0, y = 0;
    if (monitor && Dpi().ForMonitor && SUCCEEDED(Dpi().ForMonitor(monitor, 0, &x, &y)) && y > 0) return y;
    return SystemDpi();
}

TDeviceScale ScaleOf(UINT dpi) { return {static_cast<double>(dpi) / Win32BaseDpi}; }

struct TMonitor {
    RECT Device{};  // the whole monitor in device pixels
    RECT Work{};    // less the desktop's panels
    TDeviceScale Scale;
    // Its extent in logical coordinates: the corner kept, the size divided by the ratio.
    TRect Logical() const {
        return {Device.left, Device.top, Device.left + Scale.FloorToLogical(Device.right - Device.left),
                Device.top + Scale.FloorToLogical(Device.bottom - Device.top)};
    }
};

TMonitor MonitorOf(HMONITOR handle) {
    TMonitor m;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (handle && GetMonitorInfoW(handle, &info)) {
        m.Device = info.rcMonitor;
        m.Work = info.rcWork;
    } else {
        m.Device = m.Work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    m.Scale = ScaleOf(MonitorDpi(handle));
    return m;
}

TMonitor Primary() { return MonitorOf(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY)); }

BOOL CALLBACK CollectMonitor(HMONITOR handle, HDC, RECT*, LPARAM data) {
    reinterpret_cast<std::vector<TMonitor>*>(data)->push_back(MonitorOf(handle));
    return TRUE;
}

// How far a logical point lies outside a monitor's logical extent (0 inside).
long long Distance(const TRect& r, TPoint p) {
    const long long dx = p.X < r.Left ? r.Left - p.X : p.X >= r.Right ? p.X - r.Right + 1 : 0;
    const long long dy = p.Y < r.Top ? r.Top - p.Y : p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0;
    return dx + dy;
}

}  // namespace

UINT Win32SystemWindowDpi(HWND window) {
    if (window && Dpi().ForWindow)
        if (const UINT dpi = Dpi().ForWindow(window)) return dpi;
    return SystemDpi();
}

void SetWin32WindowDpi(HWND window, UINT dpi) {
    if (window) SetPropW(window, DpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
}

void ForgetWin32WindowDpi(HWND window) {
    if (window) RemovePropW(window, DpiProperty);
}

TDeviceScale Win32WindowScale(HWND window) {
    const auto recorded = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window ? GetPropW(window, DpiProperty) : nullptr));
    return ScaleOf(recorded ? recorded : Win32SystemWindowDpi(window));
}

RECT Win32FrameAround(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    RECT r = client;
    const auto adjust = Dpi().AdjustForDpi;
    if (!adjust || !adjust(&r, style, FALSE, exStyle, dpi)) {
        r = client;
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    }
    return r;
}

TPoint Win32ToLogicalScreen(POINT device) {
    const TMonitor m = MonitorOf(MonitorFromPoint(device, MONITOR_DEFAULTTONEAREST));
    return {m.Device.left + m.Scale.FloorToLogical(device.x - m.Device.left),
            m.Device.top + m.Scale.FloorToLogical(device.y - m.Device.top)};
}

POINT Win32ToDeviceScreen(TPoint logical) {
    std::vector<TMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) monitors.push_back(Primary());
    // The monitor whose logical extent holds the point, or else the nearest one.
    const TMonitor* best = &monitors.front();
    for (const TMonitor& m : monitors)
        if (Distance(m.Logical(), logical) < Distance(best->Logical(), logical)) best = &m;
    return {best->Device.left + best->Scale.ToDevice(logical.X - best->Device.left),
            best->Device.top + best->Scale.ToDevice(logical.Y - best->Device.top)};
}

TRect Win32LogicalPrimaryScreen() { return Primary().Logical(); }

TRect Win32LogicalPrimaryWorkArea() {
    const TMonitor m = Primary();
    // Rounded inwards: a window kept inside the logical work area stays clear of the panels.
    const TDeviceScale& s = m.Scale;
    return {m.Device.left + s.CeilToLogical(m.Work.left - m.Device.left),
            m.Device.top + s.CeilToLogical(m.Work.top - m.Device.top),
            m.Device.left + s.FloorToLogical(m.Work.right - m.Device.left),
            m.Device.top + s.FloorToLogical(m.Work.bottom - m.Device.top)};
}
