// The seams' contracts on the screenless backend, where time is virtual. What is the box font's own lies in
// drawtext_test.cpp.
#include "platform/null/NullPlatform.h"
#include "tests/contract/AccessibleContract.h"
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

    // No reader here: what one would read is the window's source itself, and the hit the framework answers.
    static IAccessibleSource& Source(IWindowPeer& peer) { return *static_cast<TNullWindowPeer&>(peer).Spec.Accessible; }
    static contract::TReadObject Read(const TAccessibleFacts& f) { return {f.Role, f.Name, f.Description, f.States, f.Action}; }
    static contract::TReadObject ReadWindow(IWindowPeer& peer) { return Read(Source(peer).AccessibleWindow()); }
    static int ReadCount(IWindowPeer& peer) { return Source(peer).AccessibleCount(); }
    static contract::TReadObject ReadChild(IWindowPeer& peer, int index) { return Read(Source(peer).AccessibleChild(index)); }
    static int ReadFocus(IWindowPeer& peer) { return Source(peer).AccessibleFocus(); }
    static int ReadHit(IWindowPeer& peer, TPoint client) { return Source(peer).AccessibleChildAt(client); }
    static void DoAction(IWindowPeer& peer, int index) {
        Null().Post([source = &Source(peer), index] { source->AccessibleAction(index); });
    }
    static std::vector<contract::TToldEvent> Told(IWindowPeer& peer) {
        std::vector<contract::TToldEvent> told;
        for (const auto& r : static_cast<TNullWindowPeer&>(peer).AccessibleEvents) told.push_back({r.Index, r.Event});
        return told;
    }
    static void Forget(IWindowPeer& peer) { static_cast<TNullWindowPeer&>(peer).AccessibleEvents.clear(); }
    static bool Listens() { return true; }
    static constexpr TAccessibleStates Unsaid{};
    static bool OwnedBy(IWindowPeer& window, IWindowPeer& owner) {
        return static_cast<TNullWindowPeer&>(window).ModalOwner == &owner;
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Null, EventLoopContract, TNullBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Null, WindowPeerContract, TNullBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Null, AccessibleContract, TNullBackend);
// The box font's boxes all stand on the baseline: it has no real face.
using TBoxFont = contract::TOwnRenderer<TNullGlyphRenderer, false>;
INSTANTIATE_TYPED_TEST_SUITE_P(Null, GlyphRendererContract, TBoxFont);
