// The program block of the web edition: the page's platform, the pictures the page fetched, then the program's life.
#include "app/RunProgram.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebResources.h"

#include <exception>
#include <optional>

int main() {
    // No thread here: the pictures are decoded on the page's one thread as the windows ask for them.
    TWebPlatform platform("/fonts");
    int code = 1;
    std::optional<TWebResourceFiles> files;
    try {
        files.emplace("/res");
    } catch (const std::exception& e) {
        code = ReportStartupFailure(platform, e);
    }
    if (files) {
        TResources resources(files->Table());
        code = RunProgram(platform, resources, "Smiralum");
    }
    TWebPlatform::ProgramEnded(code);
    return code;
}
