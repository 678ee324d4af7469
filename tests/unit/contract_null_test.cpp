// The seams' contracts on the screenless backend, where time is virtual. What is the box font's own lies in
// drawtext_test.cpp.
#include "platform/null/NullPlatform.h"
#include "tests/contract/EventLoopContract.h"
#include "tests/contract/GlyphRendererContract.h"
#include "tests/contract/WindowPeerContract.h"

#include <algorithm>
#include <stdexcept>

namespace {

struct TNullBackend {
    static TNullPlatform& Null() {
        static TNullPlatform platform;
        return platform;
    }
    static IPlatform& Platform() { return Null(); }

    static bool RunLoopWithin(const std::function<bool()>& keepRunning, int limitMs) {
        TNullPlatform& p = Null();
        const std::int64_t end = p.NowMs() + limitMs;
        try {
            p.RunLoop([&] { return p.NowMs() < end && keepRunning(); });
        } catch (const std::logic_error&) {
            // Nothing left that could end the loop: the rest of the time passes with nothing in it.
            p.AdvanceTime(std::max<std::int64_t>(0, end - p.NowMs()));
        }
        return p.NowMs() < end;
    }
    static constexpr bool LoopWaits = false;

    static constexpr bool HasWindowSystem = false;
    static constexpr bool ShowsPixels = false;
    static std::function<bool()> Alive(IWindowPeer& peer) {
        return [window = &peer] {
            const auto& all = Null().Windows();
            return std::find(all.begin(), all.end(), window) != all.end();
        };
    }
    static std::string Title(IWindowPeer& peer) { return static_cast<TNullWindowPeer&>(peer).Title; }
    static bool OwnedBy(IWindowPeer& window, IWindowPeer& owner) {
        return static_cast<TNullWindowPeer&>(window).ModalOwner == &owner;
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Null, EventLoopContract, TNullBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Null, WindowPeerContract, TNullBackend);
// The box font's boxes all stand on the baseline: it has no real face.
using TBoxFont = contract::TOwnRenderer<TNullGlyphRenderer, false>;
INSTANTIATE_TYPED_TEST_SUITE_P(Null, GlyphRendererContract, TBoxFont);
