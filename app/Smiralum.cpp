// The program block on Linux: the Qt platform, then the program's life.
#include "app/RunProgram.h"
#include "assets/BuiltInResources.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtProcessSetup.h"
#include "platform/qt/ResidentPages.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

int main(int, char** argv) {
    // Standard descriptors and environment first, while this is the only thread; from here on the
    // environment is only read.
    PrepareQtProcess();
    if (const std::string noDisplay =
            TQtPlatform::WhyNoDisplay(argv[0], Env("QT_QPA_PLATFORM"), Env("DISPLAY"), Env("WAYLAND_DISPLAY"));
        !noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    // The pictures are decoded on another processor while Qt starts.
    TResources resources(EmbeddedResources());
    // A decoded picture is held as pixels: its stored bytes in the executable need not stay in memory too.
    resources.OnPictureRead = ReleaseResidentPages;
    resources.DecodePicturesAhead();
    std::unique_ptr<TQtPlatform> platform;
    try {
        // The desktop entry's name lets the window system find the program's icon and menu entry.
        platform = std::make_unique<TQtPlatform>(TQtProgramInfo{argv[0], "smiralum", "Smiralum"});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", StartFailureTitle, e.what());
        return 1;
    }
    // Started from a desktop menu there is no terminal to read standard error: a box says it too.
    if (const std::string why = platform->WhyScreenCannotShowProgram(); !why.empty()) {
        platform->ShowError(StartFailureTitle, why, nullptr);
        return 1;
    }
    // The title is the name the program is known by, as Smiralum.exe gives it on Windows; the file itself is
    // named in lower case, as Linux programs are, in the build as where it is installed.
    return RunProgram(*platform, resources, "Smiralum");
}
