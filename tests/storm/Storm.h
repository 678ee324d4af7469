// One life of the program on the screenless backend under a seeded storm of input and clock ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// How the storm ends the program once it has done enough.
enum class TFinalClose { ButtonClick, Enter, CloseRequest, Destroyed };

struct TStormPlan {
    std::uint32_t Seed = 1;
    long MinEvents = 3000;               // input events and ticks delivered before the program is closed
    std::int64_t MinSimulatedMs = 0;     // virtual time that must also have passed
    std::int64_t LongestTickMs = 300000;  // the longest single step of the clock
    // Called every ProgressEvery events with the events so far and the virtual time.
    long ProgressEvery = 0;
    std::function<void(long events, std::int64_t simulatedMs)> OnProgress;
};

struct TStormResult {
    long Events = 0;
    std::int64_t SimulatedMs = 0;
    TFinalClose Close = TFinalClose::ButtonClick;
    bool ClosedBehindDialog = false;  // the portrait window was closed while a dialog was open
    std::string Failure;  // empty when every invariant held and the program ended cleanly
    // Per dialog ("Venovani", "Usmevy"): how often it was opened, and closed by each kind of event.
    std::map<std::string, int> Openings;
    std::map<std::string, std::map<std::string, int>> Closings;
};

TFinalClose FinalCloseFor(std::uint32_t seed);
const char* FinalCloseName(TFinalClose close);

// Runs a whole program life: start, the storm, the close. Never throws for a fault it finds; the
// result names it.
TStormResult RunStorm(const TStormPlan& plan);
