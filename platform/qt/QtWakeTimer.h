// The platform's clock and its one wake-up, due at an absolute moment of that clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// Milliseconds since the timer was made, and a single wake-up on Qt's event loop at a given
// moment of that clock. On Linux the wake-up is a kernel timer set to the exact moment (a
// timerfd with an absolute deadline), so it lands on the millisecond it is due however much of
// the current millisecond has gone: a timer counted in whole milliseconds from now would carry
// that fraction, often the tick's own work, into every interval. Needs a running Qt application.
class TQtWakeTimer {
public:
    explicit TQtWakeTimer(std::function<void()> onDue);
    ~TQtWakeTimer();
    TQtWakeTimer(const TQtWakeTimer&) = delete;
    TQtWakeTimer& operator=(const TQtWakeTimer&) = delete;

    std::int64_t NowMs() const;
    // Replaces any earlier request; a moment already passed is due at once.
    void Schedule(std::int64_t dueMs);
    void Cancel();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
