// Creates the three windows in their fixed order and runs the event loop, for every platform's entry.
#include "app/RunProgram.h"

#include "app/TickLog.h"
#include "forms/ProgramForms.h"
#include "framework/Forms.h"

#include <exception>

int RunProgram(IPlatform& platform, const std::string& exePath) {
    try {
        TApplication application(platform, exePath);
        StartTickLogFromEnvironment(application.Timers());
        CreateProgramForms(application);
        Application->Run();
    } catch (const std::exception& e) {
        // Only start-up can get here (fonts, resources); handlers report through the application. The
        // message goes to a box as well, for whoever started the program from the desktop menu.
        platform.ShowError("Smiralum cannot start", e.what());
        return 1;
    }
    return 0;
}
