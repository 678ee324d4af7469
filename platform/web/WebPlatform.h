// The browser as the framework's toolkit: windows as canvases in the page, its events, timers and event loop.
#pragma once

#include "framework/Platform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class TFreeTypeGlyphRenderer;
class TWebWindowPeer;
class TWebTextView;

// One page holds one program. The page side (WebPage.js) keeps the elements and queues the browser's events;
// the loop here takes them one at a time. A browser cannot block, so the loop waits by handing the browser
// back its thread until an event comes (Asyncify): a nested loop (a modal dialog) waits the same way.
class TWebPlatform final : public IPlatform {
public:
    // fontDir: the folder (in the module's file system) that holds the page's Liberation Sans.
    explicit TWebPlatform(std::string fontDir);
    ~TWebPlatform() override;
    TWebPlatform(const TWebPlatform&) = delete;
    TWebPlatform& operator=(const TWebPlatform&) = delete;

    std::unique_ptr<IWindowPeer> CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                              const TSurface& backing) override;
    // The page, in the framework's pixels: larger than the browser's view where the page shows the
    // windows smaller to fit a narrow screen.
    TRect ScreenRect() const override;
    // Liberation Sans through FreeType, as on the desktop, opened at the first ask and kept for the page's life.
    IGlyphRenderer& Glyphs() override;
    std::int64_t NowMs() const override;
    // The page's device pixels per framework pixel: the browser's ratio times the scale that fits the windows.
    double PixelRatio() const;
    void ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) override;
    void RunLoop(const std::function<bool()>& keepRunning) override;
    void WakeUp() override;
    // A box in the page, in Czech and English as the page's own messages; the program carries on.
    void ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) override;

    // Tells the page that the program has ended with this code: it then offers to start it again.
    static void ProgramEnded(int exitCode);

    // The peers' entries, so that events addressed to an element reach its owner.
    int Register(TWebWindowPeer& window);
    int Register(TWebTextView& view);
    void Forget(const TWebWindowPeer& window);
    void Forget(const TWebTextView& view);

private:
    void Dispatch(const int* event);
    void PaintPending();

    std::string FFontDir;
    std::unique_ptr<TFreeTypeGlyphRenderer> FGlyphs;
    std::function<void()> FOnWakeup;
    int FWakeupGeneration = 0;  // the page's wake-up carries it, so that a replaced one is ignored
    int FNextId = 1;
    std::map<int, TWebWindowPeer*> FWindows;
    std::map<int, TWebTextView*> FViews;
};
