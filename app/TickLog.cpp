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
    // Fully buffered and written out once a second: a write for every tick added about a twentieth to
    // the program's CPU while it animates, and that is the figure the log is read beside.
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 16);
    timers.SetTickObserver([file, lastFlushUs = 0LL](std::uint32_t intervalMs, std::int64_t dueMs, std::int64_t) mutable {
        const long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
        std::fprintf(file.get(), "%u %lld %lld\n", intervalMs, static_cast<long long>(dueMs), us);
        if (us - lastFlushUs >= 1000000) {
            std::fflush(file.get());
            lastFlushUs = us;
        }
    });
}
