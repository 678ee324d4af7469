// The start-up's choice of a session bus: one that is there and answers is used, and none is ever launched.
#include "platform/qt/QtProcessSetup.h"
#include "platform/qt/SessionBusProbe.h"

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
            // Connections are taken by the kernel and then never answered, as by a stopped bus daemon.
            EXPECT_EQ(listen(FSocket, 4), 0);
        }
    }
    ~TRuntimeDir() {
        if (FSocket >= 0) close(FSocket);
        unlink((FPath + "/bus").c_str());
        rmdir(FPath.c_str());
    }
    const char* Path() const { return FPath.c_str(); }
    std::string Address() const { return "unix:path=" + FPath + "/bus"; }

private:
    std::string FPath;
    int FSocket = -1;
};

TEST(ProcessSetup, ASessionBusIsReachableOnlyWhereItIsThere) {
    const TRuntimeDir withSocket(TRuntimeDir::SocketBus), withFile(TRuntimeDir::FileBus), empty(TRuntimeDir::NoBus);
    struct TCase {
        const char* Address;
        const char* RuntimeDir;
        std::string Found;  // the address used, empty for none
    };
    for (const TCase& c : {TCase{"unix:path=/run/user/1000/bus", nullptr, "unix:path=/run/user/1000/bus"},
                           TCase{"", withSocket.Path(), withSocket.Address()},
                           TCase{nullptr, withSocket.Path(), withSocket.Address()}, TCase{nullptr, withFile.Path(), ""},
                           TCase{nullptr, empty.Path(), ""}, TCase{nullptr, "", ""}, TCase{nullptr, nullptr, ""},
                           TCase{"", "/nonexistent", ""}}) {
        const std::string what = std::string(c.Address ? c.Address : "(no address)") + " / " +
                                 (c.RuntimeDir ? c.RuntimeDir : "(no runtime directory)");
        EXPECT_EQ(SessionBusReachable(c.Address, c.RuntimeDir), !c.Found.empty()) << what;
        EXPECT_EQ(SessionBusAddress(c.Address, c.RuntimeDir), c.Found) << what;
    }
}

// A bus whose daemon is stopped takes the connection and never says a word: the question gives up at its
// deadline instead of waiting with it for ever. One that is not there at all fails at once.
TEST(ProcessSetup, ABusThatNeverAnswersCountsAsNone) {
    const TRuntimeDir silent(TRuntimeDir::SocketBus), file(TRuntimeDir::FileBus);
    EXPECT_FALSE(SessionBusAnswers(silent.Address(), 200));
    EXPECT_FALSE(SessionBusAnswers(file.Address(), 200));
    EXPECT_FALSE(SessionBusAnswers("unix:path=/nonexistent/bus", 200));
    EXPECT_FALSE(SessionBusAnswers("not an address", 200));
}

}  // namespace
