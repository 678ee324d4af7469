// The Win32 backend of our framework: windows, the event loop, the clock and wakeups, glyphs and error boxes.
#pragma once

// No Windows header here: the program's start-up code creates the platform without windows.h.
#include "framework/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The one platform object of the process. Create it before any window and destroy every window peer
// before it.
class TWin32Platform final : public IPlatform {
public:
    // Throws std::runtime_error when Windows refuses the window class or the event loop's objects.
    TWin32Platform();
    ~TWin32Platform() override;
    TWin32Platform(const TWin32Platform&) = delete;
    TWin32Platform& operator=(const TWin32Platform&) = delete;

    std::unique_ptr<IWindowPeer> CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                              const TSurface& backing) override;
    TRect ScreenRect() const override;
    TRect WorkArea() const override;
    // GDI text, with Liberation Sans built in where a named face is missing.
    IGlyphRenderer& Glyphs() override;
    std::int64_t NowMs() const override;
    void ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) override;
    void RunLoop(const std::function<bool()>& keepRunning) override;
    void WakeUp() override;
    // A message box, and standard error as well.
    void ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) override;

    // The running executable's full path (UTF-8), whatever the command line says.
    static std::string ExecutablePath();
    // A message box for failures before a platform exists, also written to standard error.
    static void ShowStartupError(const std::string& title, const std::string& message);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
