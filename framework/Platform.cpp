// Defaults of the platform seam.
#include "framework/Platform.h"

#include <cstdio>

void IPlatform::ShowError(const std::string& title, const std::string& message, IWindowPeer* owner) {
    (void)owner;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}
