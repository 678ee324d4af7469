// The Qt 6 backend of our framework: application, windows, event loop, wakeups and glyphs.
#pragma once

// This header names no Qt type beyond a forward declaration, so the program's start-up code can
// create the platform without pulling Qt headers out of platform/qt.
#include "framework/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

// Rasterises text with Liberation Sans, loaded from its files (never left to the system's font
// matcher, which picks another family for "Arial CE"). Every face name maps to it. Needs a running
// QGuiApplication.
class TQtGlyphRenderer final : public IGlyphRenderer {
public:
    // Where Debian's fonts-liberation2 puts the faces.
    static constexpr const char* DefaultFontDir = "/usr/share/fonts/truetype/liberation2";

    // Throws std::runtime_error when a face file is missing or unreadable.
    explicit TQtGlyphRenderer(const std::string& fontDir = DefaultFontDir);
    ~TQtGlyphRenderer() override;
    TQtGlyphRenderer(const TQtGlyphRenderer&) = delete;
    TQtGlyphRenderer& operator=(const TQtGlyphRenderer&) = delete;

    // A PixelHeight outside 1..1000 throws std::invalid_argument.
    TTextMetrics Metrics(const TFontSpec& font) override;
    int TextWidth(const TFontSpec& font, std::string_view text) override;
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                  std::string_view text, TColor color) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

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
    TRect WorkArea() const override;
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

// For widget tests that inject Qt events: the top-level widget behind a peer this backend made,
// or nullptr for any other peer.
QWidget* QtPeerWidget(IWindowPeer& peer);
