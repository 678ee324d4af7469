// The program block on Linux: the Qt platform, then the program's life.
#include "app/RunProgram.h"
#include "assets/BuiltInResources.h"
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
    // The pictures are decoded on another processor while Qt starts.
    TResources resources(AllResources());
    resources.DecodePicturesAhead();
    std::unique_ptr<TQtPlatform> platform;
    try {
        // The desktop entry's name lets the window system find the program's icon and menu entry.
        platform = std::make_unique<TQtPlatform>(TQtProgramInfo{argv[0], "smiralum"});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Smiralum cannot start: %s\n", e.what());
        return 1;
    }
    return RunProgram(*platform, resources, argv[0]);
}
