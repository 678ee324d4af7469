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

// The one application object of the process. Create it once, before any window, and destroy every
// window peer before it.
class TQtPlatform final : public IPlatform {
public:
    // programPath becomes argv[0]; the program's other command-line arguments never reach Qt.
    // Throws std::runtime_error when an application object already exists or the fonts are missing.
    explicit TQtPlatform(const std::string& programPath = "smiralum");
    ~TQtPlatform() override;
    TQtPlatform(const TQtPlatform&) = delete;
    TQtPlatform& operator=(const TQtPlatform&) = delete;

    // Empty when a window can be opened; otherwise one sentence saying why not. Usable before
    // construction (Qt aborts the process when it cannot reach a display).
    static std::string WhyNoDisplay();

    std::unique_ptr<IWindowPeer> CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                              const TSurface& backing) override;
    TRect ScreenRect() const override;
    IGlyphRenderer& Glyphs() override;
    std::int64_t NowMs() const override;
    void ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) override;
    void RunLoop(const std::function<bool()>& keepRunning) override;
    void WakeUp() override;
    // A message box; written to standard error as well, and only there on the offscreen platform,
    // where nobody could close a box.
    void ShowError(const std::string& title, const std::string& message) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

std::unique_ptr<IPlatform> CreateQtPlatform(const std::string& programPath);
