// How the contract suites drive a backend's platform: the type each backend's tests hand them, and
// waiting on that platform's loop.
//
// A backend type has
//   static IPlatform& Platform();       the platform under test, alive for the whole run
//   static bool RunLoopWithin(const std::function<bool()>& keepRunning, int limitMs);
//                                       runs Platform().RunLoop while keepRunning holds, for at most
//                                       limitMs of the platform's own time (virtual or real); true
//                                       when keepRunning ended it, false when the limit did
//   static constexpr bool LoopWaits;    a loop with nothing to do waits until WakeUp; false where
//                                       time is virtual and such a loop can only be an error
// and, for the window peer suite, what its window system can be asked (see WindowPeerContract.h).
#pragma once

#include <functional>

namespace contract {

// Runs the backend's loop until done() holds; a limit turns a hung loop into a failure instead of
// a hung suite. Returns whether done() held.
template <class TBackend>
bool RunUntil(const std::function<bool()>& done, int limitMs = 5000) {
    if (done()) return true;
    TBackend::RunLoopWithin([&] { return !done(); }, limitMs);
    return done();
}

// Lets ms of the backend's time pass with its loop running: only for showing that something does not
// happen by then.
template <class TBackend>
void RunPast(int ms) {
    TBackend::RunLoopWithin([] { return true; }, ms);
}

}  // namespace contract
