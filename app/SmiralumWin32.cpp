// The program block on Windows: the Win32 platform, then the program's life.
#include "app/RunProgram.h"
#include "assets/BuiltInResources.h"
#include "platform/win32/Win32Platform.h"

#include <exception>
#include <memory>
#include <string>

int main() {
    // The command line is not the program's business; its title comes from the executable's own name.
    std::unique_ptr<TWin32Platform> platform;
    try {
        platform = std::make_unique<TWin32Platform>();
    } catch (const std::exception& e) {
        TWin32Platform::ShowStartupError("Smiralum cannot start", e.what());
        return 1;
    }
    // Read from the executable's own resource section.
    const TResources resources(AllResources());
    return RunProgram(*platform, resources, TWin32Platform::ExecutablePath());
}
