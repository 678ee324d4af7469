// The program block: creates the three windows in their fixed order and runs the event loop.
#include "app/TickLog.h"
#include "forms/ProgramForms.h"
#include "framework/Forms.h"
#include "platform/qt/QtPlatform.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

int main(int, char** argv) {
    if (const std::string noDisplay = TQtPlatform::WhyNoDisplay(argv[0]); !noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    std::unique_ptr<TQtPlatform> platform;
    try {
        // The desktop entry's name lets the window system find the program's icon and menu entry.
        platform = std::make_unique<TQtPlatform>(TQtProgramInfo{argv[0], "smiralum"});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Smiralum cannot start: %s\n", e.what());
        return 1;
    }
    try {
        TApplication application(*platform, argv[0]);
        StartTickLogFromEnvironment(application.Timers());
        CreateProgramForms(application);
        Application->Run();
    } catch (const std::exception& e) {
        // Only start-up can get here (fonts, resources); handlers report through the application. The
        // message goes to a box as well, for whoever started the program from the desktop menu.
        platform->ShowError("Smiralum cannot start", e.what());
        return 1;
    }
    return 0;
}
