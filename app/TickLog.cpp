// Writes the tick log asked for by SMIRALUM_TICK_LOG.
#include "app/TickLog.h"

#include "framework/TimerService.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

void StartTickLogFromEnvironment(TTimerService& timers) {
    const char* path = std::getenv("SMIRALUM_TICK_LOG");
    if (!path || !*path) return;
    std::shared_ptr<std::FILE> file(std::fopen(path, "w"), [](std::FILE* f) {
        if (f) std::fclose(f);
    });
    if (!file) throw std::runtime_error(std::string("cannot write the tick log ") + path);
    timers.SetTickObserver([file](std::uint32_t intervalMs, std::int64_t dueMs, std::int64_t) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        std::fprintf(file.get(), "%u %lld %lld\n", intervalMs, static_cast<long long>(dueMs),
                     static_cast<long long>(us));
        // Each line is out at once, for a reader that follows the file while the program runs; the C
        // libraries do not agree on line buffering (Windows' has none), so it is flushed by hand.
        std::fflush(file.get());
    });
}
