// The Win32 backend: the nesting message loop, wakeups kept to the millisecond with a high-resolution
// waitable timer, the screen, the executable's path and error boxes. Windows live in Win32WindowPeer,
// glyphs in Win32Glyphs.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32Glyphs.h"
#include "platform/win32/Win32WindowPeer.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <utility>

namespace {

constexpr const wchar_t* MessageClassName = L"SmiralumMessages";
constexpr UINT WM_APP_WAKE = WM_APP + 1;   // makes a waiting loop ask its condition again
constexpr UINT WM_APP_TASKS = WM_APP + 2;  // runs the posted tasks
constexpr UINT_PTR BackstopTimerId = 1;

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

}  // namespace

struct TWin32Platform::TImpl {
    LARGE_INTEGER Frequency{};
    LARGE_INTEGER Start{};
    HWND Messages = nullptr;  // a message-only window: wakes, posted tasks and the backstop timer
    HANDLE Timer = nullptr;   // waitable timer for the next wakeup
    // Made at the first ask and owned here for the platform's life; the application and the windows'
    // text views borrow it.
    std::unique_ptr<TWin32GlyphRenderer> Glyphs;

    std::int64_t DueMs = -1;
    std::function<void()> OnDue;  // the one pending wakeup request
    bool WakePosted = false;      // one queued wake message is enough
    std::deque<std::function<void()>> Tasks;

    ~TImpl() {
        Glyphs.reset();  // its fonts go before the window classes
        if (Messages) DestroyWindow(Messages);
        if (Timer) CloseHandle(Timer);
        UnregisterClassW(MessageClassName, GetModuleHandleW(nullptr));
        UnregisterWin32WindowClass();
    }

    TWin32GlyphRenderer& MadeGlyphs() {
        if (!Glyphs) Glyphs = std::make_unique<TWin32GlyphRenderer>();
        return *Glyphs;
    }

    // Milliseconds since start-up, fractional, from the performance counter.
    double PreciseNowMs() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - Start.QuadPart) * 1000.0 / static_cast<double>(Frequency.QuadPart);
    }

    std::int64_t NowMs() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const long long ticks = now.QuadPart - Start.QuadPart;
        // Whole seconds and the rest apart, so the product cannot overflow in a long run.
        return ticks / Frequency.QuadPart * 1000 + ticks % Frequency.QuadPart * 1000 / Frequency.QuadPart;
    }

    // Runs the wakeup if its moment has come; true when it ran.
    bool FireIfDue() {
        if (!OnDue || NowMs() < DueMs) return false;
        std::function<void()> due = std::move(OnDue);  // taken out first: it may schedule the next one
        OnDue = nullptr;
        DueMs = -1;
        KillTimer(Messages, BackstopTimerId);
        due();
        return true;
    }

    void Post(std::function<void()> task) {
        Tasks.push_back(std::move(task));
        PostMessageW(Messages, WM_APP_TASKS, 0, 0);
    }

    void RunTasks() {
        std::deque<std::function<void()>> now;
        now.swap(Tasks);
        for (auto& task : now) task();
    }

    // Waits for a message or the wakeup's moment, whichever comes first.
    void Wait() {
        DWORD count = 0;
        if (OnDue) {
            const double remaining = static_cast<double>(DueMs) - PreciseNowMs();
            if (remaining <= 0) return;
            // Relative times are negative, in 100-nanosecond units.
            LARGE_INTEGER due;
            due.QuadPart = -static_cast<LONGLONG>(remaining * 10000.0);
            if (SetWaitableTimer(Timer, &due, 0, nullptr, nullptr, FALSE)) count = 1;
        }
        MsgWaitForMultipleObjectsEx(count, &Timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }

    static LRESULT CALLBACK MessageProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TImpl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self) return DefWindowProcW(window, msg, wParam, lParam);
        switch (msg) {
        case WM_APP_WAKE:
            self->WakePosted = false;
            return 0;
        case WM_APP_TASKS:
            self->RunTasks();
            return 0;
        case WM_TIMER:
            // Loops that are not ours (a window dragged by its caption, a message box) still
            // dispatch timer messages: the wakeup comes through them, less precisely.
            if (wParam == BackstopTimerId) {
                if (!self->FireIfDue() && !self->OnDue) KillTimer(window, BackstopTimerId);
                return 0;
            }
            break;
        default:
            break;
        }
        return DefWindowProcW(window, msg, wParam, lParam);
    }
};

TWin32Platform::TWin32Platform() : FImpl(std::make_unique<TImpl>()) {
    TImpl& f = *FImpl;
    QueryPerformanceFrequency(&f.Frequency);
    QueryPerformanceCounter(&f.Start);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TImpl::MessageProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = MessageClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The event loop cannot be set up: " + win32::LastErrorText());
    RegisterWin32WindowClass();
    f.Messages = CreateWindowExW(0, MessageClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    if (!f.Messages) throw std::runtime_error("The event loop cannot be set up: " + win32::LastErrorText());
    SetWindowLongPtrW(f.Messages, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FImpl.get()));

    // A high-resolution timer keeps the wakeups to the millisecond without raising the system's
    // timer rate; older systems have only the ordinary one.
    f.Timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!f.Timer) f.Timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (!f.Timer) throw std::runtime_error("The event loop cannot make its timer: " + win32::LastErrorText());
}

TWin32Platform::~TWin32Platform() = default;

std::unique_ptr<IWindowPeer> TWin32Platform::CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                                          const TSurface& backing) {
    TImpl* impl = FImpl.get();
    TWin32WindowContext context;
    context.Post = [impl](std::function<void()> task) { impl->Post(std::move(task)); };
    context.Glyphs = [impl]() -> TWin32GlyphRenderer& { return impl->MadeGlyphs(); };
    return CreateWin32WindowPeer(context, sink, spec, backing);
}

// In logical pixels, as the framework places its windows: on a screen of 192 DPI half its device pixels.
TRect TWin32Platform::ScreenRect() const { return Win32LogicalPrimaryScreen(); }

TRect TWin32Platform::WorkArea() const { return Win32LogicalPrimaryWorkArea(); }

IGlyphRenderer& TWin32Platform::Glyphs() { return FImpl->MadeGlyphs(); }

std::int64_t TWin32Platform::NowMs() const { return FImpl->NowMs(); }

void TWin32Platform::ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) {
    TImpl& f = *FImpl;
    f.OnDue = nullptr;
    f.DueMs = -1;
    CancelWaitableTimer(f.Timer);
    KillTimer(f.Messages, BackstopTimerId);
    if (dueMs < 0) return;
    f.OnDue = std::move(onDue);
    f.DueMs = dueMs;
    // Our own loop waits on the waitable timer; the timer message stands in for it in other loops.
    const std::int64_t delay = std::clamp<std::int64_t>(dueMs - f.NowMs() + 1, USER_TIMER_MINIMUM, 0x7FFFFFFF);
    SetTimer(f.Messages, BackstopTimerId, static_cast<UINT>(delay), nullptr);
}

void TWin32Platform::RunLoop(const std::function<bool()>& keepRunning) {
    TImpl& f = *FImpl;
    // One event per round, and the condition asked after each: a handler may have changed it. Nested
    // calls (a modal dialog) just dispatch deeper on the same stack.
    while (keepRunning()) {
        if (f.FireIfDue()) continue;
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The program ends when its main window closes, never by a quit message from outside.
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        f.Wait();
    }
}

void TWin32Platform::WakeUp() {
    TImpl& f = *FImpl;
    if (f.WakePosted) return;
    f.WakePosted = PostMessageW(f.Messages, WM_APP_WAKE, 0, 0) != FALSE;
}

void TWin32Platform::ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) {
    IPlatform::ShowError(title, message, owner);
    MessageBoxW(owner ? Win32PeerWindow(*owner) : nullptr, win32::WidenForDisplay(message).c_str(), win32::WidenForDisplay(title).c_str(), MB_OK | MB_ICONERROR);
}

std::string TWin32Platform::ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return win32::Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

void TWin32Platform::ShowStartupError(const std::string& title, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, win32::WidenForDisplay(message).c_str(), win32::WidenForDisplay(title).c_str(), MB_OK | MB_ICONERROR);
}
