// The Qt 6 backend of our framework: application, windows, event loop, wakeups and glyphs.
#pragma once

// This header names no Qt type beyond a forward declaration, so the program's start-up code can
// create the platform without pulling Qt headers out of platform/qt.
#include "framework/Platform.h"
#include "platform/qt/QtGlyphs.h"
#include "platform/qt/QtWindowPeer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What the program tells the backend about itself.
struct TQtProgramInfo {
    std::string ProgramPath;      // argv[0]; the program's other command-line arguments never reach Qt
    std::string DesktopFileName;  // its desktop entry without ".desktop", for the window system's icon
    std::string Name;             // what the program is called (screen readers say it); empty: argv[0]'s file
};

class TQtPresenter;

// The one application object of the process. Create it once, before any window, and destroy every
// window peer before it. PrepareQtProcess (QtProcessSetup.h) must have run first, before any thread.
class TQtPlatform final : public IPlatform {
public:
    // Throws std::runtime_error when an application object already exists or no display is named. A
    // display that does not answer or refuses the connection ends the process with exit code 1 and a
    // message naming the display (Qt cannot carry on without one, and would abort).
    explicit TQtPlatform(const TQtProgramInfo& program);
    ~TQtPlatform() override;
    TQtPlatform(const TQtPlatform&) = delete;
    TQtPlatform& operator=(const TQtPlatform&) = delete;

    // Empty when a display is named (platform, x11Display and waylandDisplay are QT_QPA_PLATFORM, DISPLAY
    // and WAYLAND_DISPLAY, empty when unset); otherwise what to tell the user: that none is, and how to
    // run the program (at programPath) on a virtual one. Usable before construction.
    static std::string WhyNoDisplay(const std::string& programPath, const std::string& platform,
                                    const std::string& x11Display, const std::string& waylandDisplay);

    // Empty when the screen can show the program; otherwise why not (a palette screen, on which its
    // pictures would be black). The platform still works well enough to show that in a message box.
    std::string WhyScreenCannotShowProgram() const;

    std::unique_ptr<IWindowPeer> CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                              const TSurface& backing) override;
    TRect ScreenRect() const override;
    TRect WorkArea() const override;
    // Liberation Sans through FreeType, with the faces opened while Qt started.
    IGlyphRenderer& Glyphs() override;
    std::int64_t NowMs() const override;
    // What puts the windows' pixels on screen; a timer's tick opens a frame batch on it.
    TQtPresenter& Presenter();
    void ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) override;
    void RunLoop(const std::function<bool()>& keepRunning) override;
    void WakeUp() override;
    // A message box; written to standard error as well, and only there on the offscreen platform,
    // where nobody could close a box.
    void ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

