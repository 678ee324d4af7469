// Creates the three windows in their fixed order and runs the event loop, for every platform's entry.
#include "app/RunProgram.h"

#include "app/TickLog.h"
#include "forms/ProgramForms.h"
#include "framework/Forms.h"

#include <chrono>
#include <cstdint>
#include <exception>

namespace {

// The time of day to the millisecond: each start mixes the aphorisms differently.
std::uint32_t TimeOfDaySeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(ms % (24 * 60 * 60 * 1000));
}

}  // namespace

int RunProgram(IPlatform& platform, const TResources& resources, const std::string& exePath) {
    try {
        TApplication application(platform, platform.Glyphs(), resources, exePath, TimeOfDaySeed);
        StartTickLogFromEnvironment(application.Timers());
        CreateProgramForms(application);
        Application->Run();
    } catch (const std::exception& e) {
        // Only start-up can get here (fonts, resources); handlers report through the application.
        return ReportStartupFailure(platform, e);
    }
    return 0;
}

int ReportStartupFailure(IPlatform& platform, const std::exception& failure) {
    // To a box as well as standard error, for whoever started the program from the desktop menu.
    platform.ShowError(StartFailureTitle, failure.what(), nullptr);
    return 1;
}
