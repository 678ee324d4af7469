// storm_tests: program lives under a seeded storm of input and clock ticks; a short run for the suite,
// a long one (--long, or SMIRALUM_STORM=long) by hand. Prints the seed of a failing life to repeat it.
#include "tests/storm/Storm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Milliseconds in an hour. Where hours are printed, the other operand is cast to double first,
// since integer division would turn a 20-minute life (1,200,000 ms) into 0 hours.
constexpr std::int64_t HourMs = 3600 * 1000;

// Resident memory of this process in kB, from the kernel's own account.
long ResidentKb() {
    // Scans for the line that begins with "VmRSS:"; strtol skips the padding after those six
    // characters and stops at the unit, so "VmRSS:    5120 kB" gives 5120. Returns -1 when the
    // file can't be read or has no such line.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The figures in this text are written out by hand and repeat the defaults set in main, so change
// both together.
void Usage() {
    std::puts("usage: storm_tests [--long] [--seed N] [--rounds N] [--events N] [--hours H]\n"
              "  short form (default): 6 program lives of at least 3,000 events and 20 minutes each\n"
              "  --long (or SMIRALUM_STORM=long): first a life of at least 100,000 events and 24 hours,\n"
              "    then 5 short ones; prints the resident memory every 10,000 events\n"
              "  --seed N: the first life's seed (each further life takes the next number)\n"
              "  --rounds, --events, --hours: override the number of lives and each life's minimum");
}

}  // namespace

// Turns the arguments into a list of plans, then runs them in order and stops at the first life
// that reports a failure. Exit status is 0 when all lives pass or for --help, 1 for a failed life,
// 2 for arguments it can't use.
int main(int argc, char** argv) {
    const char* mode = std::getenv("SMIRALUM_STORM");
    bool longForm = mode && std::strcmp(mode, "long") == 0;
    // -1 marks an option as not given. Seed 0 and 0 hours count as real values, while rounds and
    // events must be above 0 to replace the defaults.
    long seedArg = -1, roundsArg = -1, eventsArg = -1;
    double hoursArg = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch below, so it ends in the
        // usage text and status 2.
        const bool hasValue = i + 1 < argc;
        if (a == "--long") longForm = true;
        else if (a == "--seed" && hasValue) seedArg = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--rounds" && hasValue) roundsArg = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--events" && hasValue) eventsArg = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--hours" && hasValue) hoursArg = std::strtod(argv[++i], nullptr);
        else {
            Usage();
            return a == "--help" ? 0 : 2;
        }
    }

    const std::uint32_t firstSeed = seedArg >= 0 ? static_cast<std::uint32_t>(seedArg) : 1;
    const int rounds = roundsArg > 0 ? static_cast<int>(roundsArg) : 6;
    std::vector<TStormPlan> plans;
    for (int i = 0; i < rounds; ++i) {
        TStormPlan plan;
        // Consecutive seeds: --seed 7 --rounds 3 runs 7, 8 and 9, so any one of those lives can be
        // run again by itself.
        plan.Seed = firstSeed + static_cast<std::uint32_t>(i);
        plan.MinEvents = 3000;
        plan.MinSimulatedMs = HourMs / 3;
        // Only the first life is long; the others keep the short minimums.
        if (longForm && i == 0) {
            plan.MinEvents = 100000;
            plan.MinSimulatedMs = 24 * HourMs;
        }
        // Applied after the long form's values, so an explicit --events or --hours wins for every
        // life, the long one included.
        if (eventsArg > 0) plan.MinEvents = eventsArg;
        if (hoursArg >= 0) plan.MinSimulatedMs = static_cast<std::int64_t>(hoursArg * HourMs);
        plans.push_back(plan);
    }

    const auto started = std::chrono::steady_clock::now();
    // Declared outside the loop because the memory figures and totals span all lives; the progress
    // callback writes the first two by reference.
    long rssFirst = -1;
    long rssPeak = 0;
    long totalEvents = 0;
    std::int64_t totalMs = 0;
    for (TStormPlan& plan : plans) {
        std::printf("life with seed %u: at least %ld events and %.2f hours\n", plan.Seed, plan.MinEvents,
                    static_cast<double>(plan.MinSimulatedMs) / HourMs);
        std::fflush(stdout);  // a crash still leaves the seed on record
        plan.ProgressEvery = longForm ? 10000 : 0;
        plan.OnProgress = [&](long events, std::int64_t ms) {
            const long rss = ResidentKb();
            // Only the first successful reading is kept, as the baseline for the closing summary.
            if (rssFirst < 0) rssFirst = rss;
            rssPeak = std::max(rssPeak, rss);
            if (events > 1)
                std::printf("  %7ld events, %6.2f hours: resident %ld kB\n", events, static_cast<double>(ms) / HourMs, rss);
            std::fflush(stdout);
        };
        const TStormResult result = RunStorm(plan);
        totalEvents += result.Events;
        totalMs += result.SimulatedMs;
        std::printf("  %ld events, %.2f hours of virtual time;", result.Events, static_cast<double>(result.SimulatedMs) / HourMs);
        for (const auto& [dialog, count] : result.Openings) {
            std::printf(" %s opened %d times, closed by", dialog.c_str(), count);
            // A lookup by find, since the result is const and a dialog may have been opened
            // without a recorded closing.
            const auto closings = result.Closings.find(dialog);
            if (closings != result.Closings.end())
                for (const auto& [kind, n] : closings->second) std::printf(" %s %d,", kind.c_str(), n);
        }
        std::printf("\n  the program ended by %s%s\n", FinalCloseName(result.Close),
                    result.ClosedBehindDialog ? ", sent to the portrait window behind an open dialog" : "");
        if (!result.Failure.empty()) {
            // The command spells out this life's own minimums, so a failed long life is repeated
            // without --long, and --rounds 1 leaves out the rest.
            std::printf("FAILED with seed %u: %s\nTo repeat: %s --seed %u --rounds 1 --events %ld --hours %.9g\n", plan.Seed,
                        result.Failure.c_str(), argv[0], plan.Seed, plan.MinEvents,
                        static_cast<double>(plan.MinSimulatedMs) / HourMs);
            return 1;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Read once more after the last life; the summary takes the larger of this and the sampled
    // peak, as memory may have grown since the last callback.
    const long rssEnd = ResidentKb();
    std::printf("storm passed: %ld events, %.2f hours of virtual time in %.1f s; resident memory %ld kB at the first "
                "event, %ld kB at the end, %ld kB at most\n",
                totalEvents, static_cast<double>(totalMs) / HourMs, wall, rssFirst, rssEnd, std::max(rssPeak, rssEnd));
    return 0;
}
