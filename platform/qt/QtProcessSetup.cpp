// The process's standard descriptors and the environment for Qt, settled before anything starts.
#include "platform/qt/QtProcessSetup.h"

#include "platform/qt/SessionBusProbe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void ReopenClosedStandardDescriptors() {
    // In order: open() takes the lowest free number, which is then the one that was closed.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            // Something lower was closed as well and was reopened first: keep the numbering right.
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace

bool SessionBusReachable(const char* address, const char* runtimeDir) {
    if (address && *address) return true;
    if (!runtimeDir || !*runtimeDir) return false;
    struct stat st {};
    return stat((std::string(runtimeDir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string SessionBusAddress(const char* address, const char* runtimeDir) {
    if (address && *address) return address;
    if (!SessionBusReachable(address, runtimeDir)) return {};
    return "unix:path=" + std::string(runtimeDir) + "/bus";
}

void PrepareQtProcess(int busTimeoutMs) {
    ReopenClosedStandardDescriptors();
    setenv("QT_NO_GLIB", "1", /*overwrite=*/0);
    const std::string bus = SessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    const bool answers = !bus.empty() && SessionBusAnswers(bus, busTimeoutMs);
    if (!bus.empty() && !answers)
        std::fprintf(stderr,
                     "The session bus (%s) does not answer: running without screen-reader support.\n",
                     bus.c_str());
    if (!answers)
        // Not a socket: a connection is refused at once, and libdbus never falls back to launching one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}
