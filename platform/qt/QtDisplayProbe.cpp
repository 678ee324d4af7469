// Whether anything listens where an X display lives: a bare socket connection, no X protocol spoken.
#include "platform/qt/QtDisplayProbe.h"

#include <xcb/xcb.h>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

bool Connects(int family, const sockaddr* address, socklen_t length) {
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = connect(fd, address, length) == 0;
    close(fd);
    return connected;
}

// The local server's socket, by path or (as Xorg and Xvfb also listen on Linux) in the abstract namespace.
bool LocalListens(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // An abstract name is counted exactly; a path ends at its terminating zero.
        const std::size_t used = offset + path.size() + (abstract ? 0 : 1);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + used);
        if (Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length)) return true;
    }
    return false;
}

bool RemoteListens(const std::string& host, int number) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return false;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, freeaddrinfo);
    for (const addrinfo* a = found; a; a = a->ai_next)
        if (Connects(a->ai_family, a->ai_addr, a->ai_addrlen)) return true;
    return false;
}

}  // namespace

bool X11ServerListens(const std::string& display) {
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display.c_str(), &host, &number, nullptr)) return false;
    const std::string name = host ? host : "";
    std::free(host);
    if (name.empty() || name == "unix") return LocalListens(number);
    // A launcher's socket path (macOS) names no host to ask.
    if (name.front() == '/') return false;
    return RemoteListens(name, number);
}
