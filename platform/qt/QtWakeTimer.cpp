// The platform's clock and its wake-up: a kernel timer with an absolute deadline where there is one.
#include "platform/qt/QtWakeTimer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#ifdef __linux__
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {
constexpr std::int64_t NsPerMs = 1'000'000;
}

#ifdef __linux__

struct TQtWakeTimer::TImpl {
    std::function<void()> OnDue;
    std::int64_t OriginNs = 0;  // CLOCK_MONOTONIC at the clock's zero
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Notifier;

    static std::int64_t MonotonicNs() {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    void Arm(std::int64_t atNs) {
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(atNs / 1'000'000'000);
        spec.it_value.tv_nsec = static_cast<long>(atNs % 1'000'000'000);  // all zero would disarm; atNs > 0
        if (timerfd_settime(Fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
            throw std::runtime_error(std::string("The wake-up timer cannot be set: ") + std::strerror(errno));
    }
    void Disarm() {
        const itimerspec none{};
        timerfd_settime(Fd, 0, &none, nullptr);
    }
};

TQtWakeTimer::TQtWakeTimer(std::function<void()> onDue) : FImpl(std::make_unique<TImpl>()) {
    TImpl& f = *FImpl;
    f.OnDue = std::move(onDue);
    f.Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (f.Fd < 0) throw std::runtime_error(std::string("No wake-up timer: ") + std::strerror(errno));
    f.OriginNs = TImpl::MonotonicNs();
    f.Notifier = std::make_unique<QSocketNotifier>(f.Fd, QSocketNotifier::Read);
    QObject::connect(f.Notifier.get(), &QSocketNotifier::activated, [impl = FImpl.get()] {
        // A request replaced after the kernel reported the expiry leaves nothing to read: not due.
        std::uint64_t expiries = 0;
        if (read(impl->Fd, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries)) return;
        impl->OnDue();
    });
}

TQtWakeTimer::~TQtWakeTimer() {
    FImpl->Notifier.reset();
    close(FImpl->Fd);
}

std::int64_t TQtWakeTimer::NowMs() const { return (TImpl::MonotonicNs() - FImpl->OriginNs) / NsPerMs; }

void TQtWakeTimer::Schedule(std::int64_t dueMs) {
    // Far beyond any timer's interval; keeps the sum below the clock's range.
    dueMs = std::clamp<std::int64_t>(dueMs, 0, std::int64_t{INT_MAX} * 1000);
    FImpl->Arm(FImpl->OriginNs + dueMs * NsPerMs);
}

void TQtWakeTimer::Cancel() { FImpl->Disarm(); }

#else

// Elsewhere a precise Qt timer, counted in whole milliseconds from now.
struct TQtWakeTimer::TImpl {
    QElapsedTimer Clock;
    QTimer Timer;
};

TQtWakeTimer::TQtWakeTimer(std::function<void()> onDue) : FImpl(std::make_unique<TImpl>()) {
    FImpl->Clock.start();
    FImpl->Timer.setSingleShot(true);
    FImpl->Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FImpl->Timer, &QTimer::timeout, std::move(onDue));
}

TQtWakeTimer::~TQtWakeTimer() = default;

std::int64_t TQtWakeTimer::NowMs() const { return FImpl->Clock.elapsed(); }

void TQtWakeTimer::Schedule(std::int64_t dueMs) {
    FImpl->Timer.start(static_cast<int>(std::clamp<std::int64_t>(dueMs - NowMs(), 0, INT_MAX)));
}

void TQtWakeTimer::Cancel() { FImpl->Timer.stop(); }

#endif
