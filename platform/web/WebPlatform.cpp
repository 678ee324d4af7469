// The browser as the framework's toolkit: the event loop over the page's queue, timers, glyphs, errors.
#include "platform/web/WebPlatform.h"

#include "platform/freetype/FreeTypeGlyphs.h"
#include "platform/web/WebTextView.h"
#include "platform/web/WebWindowPeer.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The page's event kinds (SmiralumPage.EV in WebPage.js).
enum TEventKind {
    evNothing = 0, evDown, evMove, evUp, evKeyDown, evKeyUp, evChar, evClose, evPlaced, evWake,
    evChildKey, evChildFocus, evCaptureLost, evAction, evFocused, evScale, evChildMenu
};
constexpr int MaxEventInts = 8;

}  // namespace

EM_JS(void, WebStartPage, (), { SmiralumPage.start(); });
EM_JS(int, WebTakeEvent, (int* out, int max), { return SmiralumPage.take(out, max); });
// The one place the program waits: the browser runs meanwhile, and its events end the wait.
EM_ASYNC_JS(void, WebWaitForEvent, (), { await SmiralumPage.waitForEvent(); });
EM_JS(void, WebPushNothing, (), { SmiralumPage.push([SmiralumPage.EV.NOTHING, 0]); });
EM_JS(void, WebSchedule, (double delayMs, int generation), { SmiralumPage.schedule(delayMs, generation); });
EM_JS(void, WebScreenSize, (int* out), { SmiralumPage.screenSize(out); });
EM_JS(double, WebPixelRatio, (), { return SmiralumPage.pixelRatio(); });
EM_JS(void, WebShowError, (const char* title, const char* message),
      { SmiralumPage.showError(UTF8ToString(title), UTF8ToString(message)); });
EM_JS(void, WebEnded, (int code), { SmiralumPage.ended(code); });

TWebPlatform::TWebPlatform(std::string fontDir) : FFontDir(std::move(fontDir)) { WebStartPage(); }

TWebPlatform::~TWebPlatform() { WebSchedule(-1, 0); }

std::unique_ptr<IWindowPeer> TWebPlatform::CreateWindow(IWindowSink& sink, const TWindowSpec& spec,
                                                        const TSurface& backing) {
    return std::make_unique<TWebWindowPeer>(*this, sink, spec, backing);
}

TRect TWebPlatform::ScreenRect() const {
    int size[2] = {0, 0};
    WebScreenSize(size);
    return {0, 0, size[0], size[1]};
}

// The desktop's own renderer on FreeType compiled for the page: text is laid out to the pixel as on the desktop.
// The memo takes the same faces from the page's style sheet.
IGlyphRenderer& TWebPlatform::Glyphs() {
    if (!FGlyphs) FGlyphs = std::make_unique<TFreeTypeGlyphRenderer>(FFontDir);
    return *FGlyphs;
}

double TWebPlatform::PixelRatio() const { return WebPixelRatio(); }

std::int64_t TWebPlatform::NowMs() const { return static_cast<std::int64_t>(emscripten_get_now()); }

void TWebPlatform::ScheduleWakeup(std::int64_t dueMs, std::function<void()> onDue) {
    ++FWakeupGeneration;
    if (dueMs < 0 || !onDue) {
        FOnWakeup = nullptr;
        WebSchedule(-1, FWakeupGeneration);
        return;
    }
    FOnWakeup = std::move(onDue);
    WebSchedule(static_cast<double>(std::max<std::int64_t>(0, dueMs - NowMs())), FWakeupGeneration);
}

void TWebPlatform::RunLoop(const std::function<bool()>& keepRunning) {
    int event[MaxEventInts];
    while (keepRunning()) {
        // Paints wait until the queue is empty, as a window system paints when nothing else is waiting.
        const int n = WebTakeEvent(event, MaxEventInts);
        if (n == 0) {
            PaintPending();
            WebWaitForEvent();
            continue;
        }
        for (int i = n; i < MaxEventInts; ++i) event[i] = 0;
        Dispatch(event);
    }
}

void TWebPlatform::WakeUp() { WebPushNothing(); }

void TWebPlatform::ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) {
    // The page's box stands above every window.
    IPlatform::ShowError(title, message, owner);
    WebShowError(title.c_str(), message.c_str());
}

void TWebPlatform::ProgramEnded(int exitCode) { WebEnded(exitCode); }

int TWebPlatform::Register(TWebWindowPeer& window) {
    FWindows[FNextId] = &window;
    return FNextId++;
}

int TWebPlatform::Register(TWebTextView& view) {
    FViews[FNextId] = &view;
    return FNextId++;
}

void TWebPlatform::Forget(const TWebWindowPeer& window) { FWindows.erase(window.Id()); }

void TWebPlatform::Forget(const TWebTextView& view) {
    for (auto it = FViews.begin(); it != FViews.end(); ++it)
        if (it->second == &view) {
            FViews.erase(it);
            return;
        }
}

void TWebPlatform::PaintPending() {
    // A paint handler may close or open a window: walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, window] : FWindows) ids.push_back(id);
    for (int id : ids)
        if (auto it = FWindows.find(id); it != FWindows.end()) it->second->PaintPending();
}

void TWebPlatform::Dispatch(const int* e) {
    const int kind = e[0];
    if (kind == evWake) {
        if (e[1] != FWakeupGeneration || !FOnWakeup) return;
        auto onDue = std::move(FOnWakeup);
        FOnWakeup = nullptr;
        onDue();
        return;
    }
    if (kind == evScale) {
        // A window's repaint may open or close another: walk a copy of the ids.
        const double ratio = PixelRatio();
        std::vector<int> ids;
        for (const auto& [id, window] : FWindows) ids.push_back(id);
        for (int id : ids)
            if (auto it = FWindows.find(id); it != FWindows.end()) it->second->FollowPixelRatio(ratio);
        return;
    }
    if (kind == evChildKey || kind == evChildFocus || kind == evChildMenu) {
        const auto it = FViews.find(e[1]);
        if (it == FViews.end()) return;
        const auto count = [](int n) { return static_cast<std::size_t>(std::max(n, 0)); };
        if (kind == evChildKey)
            it->second->Sink().ChildKeyDown(static_cast<std::uint16_t>(e[2]), static_cast<TShiftState>(e[3]));
        else if (kind == evChildMenu)
            it->second->OpenMenu({count(e[2]), count(e[3]), count(e[4])}, {e[5], e[6]});
        else
            it->second->Sink().ChildFocused();
        return;
    }
    const auto it = FWindows.find(e[1]);
    if (it == FWindows.end()) return;
    TWebWindowPeer& window = *it->second;
    IWindowSink& sink = window.Sink();
    const auto shift = [](int s) { return static_cast<TShiftState>(s); };
    switch (kind) {
    case evDown:
        sink.PeerMouseDown(static_cast<TMouseButton>(e[2]), shift(e[3]), {e[4], e[5]}, e[6] != 0);
        break;
    case evMove: sink.PeerMouseMove(shift(e[2]), {e[3], e[4]}); break;
    case evUp: sink.PeerMouseUp(static_cast<TMouseButton>(e[2]), shift(e[3]), {e[4], e[5]}); break;
    case evKeyDown: sink.PeerKeyDown(static_cast<std::uint16_t>(e[2]), shift(e[3])); break;
    case evKeyUp: sink.PeerKeyUp(static_cast<std::uint16_t>(e[2]), shift(e[3])); break;
    case evChar: sink.PeerChar(static_cast<char32_t>(e[2]), e[3] != 0, e[4] != 0); break;
    case evClose: sink.PeerCloseRequest(); break;
    case evPlaced: window.Placed({e[2], e[3]}); break;
    case evCaptureLost: sink.PeerCaptureLost(); break;
    case evAction: window.AccessibleAction(e[2]); break;
    case evFocused: sink.PeerFocused(); break;
    default: break;
    }
}
