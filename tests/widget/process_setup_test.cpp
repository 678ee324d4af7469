// The start-up's choice of a session bus: one that is there is used, and none is ever launched.
#include "platform/qt/QtProcessSetup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A runtime directory of the test's own, with a listening socket named bus, a plain file named bus, or
// nothing.
class TRuntimeDir {
public:
    enum TBus { NoBus, SocketBus, FileBus };
    explicit TRuntimeDir(TBus bus) {
        char pattern[] = "/tmp/smiralum-runtime-XXXXXX";
        FPath = mkdtemp(pattern);
        const std::string path = FPath + "/bus";
        if (bus == FileBus) close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
        if (bus == SocketBus) {
            FSocket = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            EXPECT_EQ(bind(FSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        }
    }
    ~TRuntimeDir() {
        if (FSocket >= 0) close(FSocket);
        unlink((FPath + "/bus").c_str());
        rmdir(FPath.c_str());
    }
    const char* Path() const { return FPath.c_str(); }

private:
    std::string FPath;
    int FSocket = -1;
};

TEST(ProcessSetup, ASessionBusIsReachableOnlyWhereItIsThere) {
    const TRuntimeDir withSocket(TRuntimeDir::SocketBus), withFile(TRuntimeDir::FileBus), empty(TRuntimeDir::NoBus);
    struct TCase {
        const char* Address;
        const char* RuntimeDir;
        bool Reachable;
    };
    for (const TCase c : {TCase{"unix:path=/run/user/1000/bus", nullptr, true}, TCase{"", withSocket.Path(), true},
                          TCase{nullptr, withSocket.Path(), true}, TCase{nullptr, withFile.Path(), false},
                          TCase{nullptr, empty.Path(), false}, TCase{nullptr, "", false}, TCase{nullptr, nullptr, false},
                          TCase{"", "/nonexistent", false}})
        EXPECT_EQ(SessionBusReachable(c.Address, c.RuntimeDir), c.Reachable)
            << (c.Address ? c.Address : "(no address)") << " / " << (c.RuntimeDir ? c.RuntimeDir : "(no runtime directory)");
}

}  // namespace
