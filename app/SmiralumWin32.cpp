// The program block on Windows: the Win32 platform and the executable's own resources, then the program's life.
#include "app/RunProgram.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Resources.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

int main() {
    // The command line is not the program's business; its title comes from the executable's own name.
    std::unique_ptr<TWin32Platform> platform;
    try {
        platform = std::make_unique<TWin32Platform>();
    } catch (const std::exception& e) {
        TWin32Platform::ShowStartupError(StartFailureTitle, e.what());
        return 1;
    }
    // Read from the executable's own resource section; a damaged one is a failed start like any other.
    std::optional<TWin32ResourceTable> table;
    try {
        table.emplace();
    } catch (const std::exception& e) {
        return ReportStartupFailure(*platform, e);
    }
    const TResources resources(table->Resources());
    return RunProgram(*platform, resources, TWin32Platform::ExecutablePath());
}
