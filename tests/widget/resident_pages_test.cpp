// Pages given back after the built-in pictures are decoded: the executable's constants leave memory with
// nothing lost, and memory of the process's own or of another file is never touched.
#include "platform/qt/ResidentPages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kSize = 56 * kPage;  // well over what may come back (below), within constexpr limits
// A page touched brings back with it the neighbours still in the page cache, up to 64 kB around it
// (the kernel's fault-around): a constant read right beside the array, such as a format string while
// the resident size is read, may bring back that much at either end.
constexpr long kFaultAroundKb = 64;

constexpr std::uint8_t Pattern(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + i / kPage); }

// Constants of this executable, as the built-in pictures are the program's.
constexpr std::array<std::uint8_t, kSize> kConstants = [] {
    std::array<std::uint8_t, kSize> a{};
    for (std::size_t i = 0; i < kSize; ++i) a[i] = Pattern(i);
    return a;
}();

// Kilobytes of the mapping at address resident in this process, from /proc/self/smaps.
long ResidentKb(const void* address) {
    FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (!smaps) return -1;
    const auto at = reinterpret_cast<unsigned long>(address);
    char line[4096];
    bool inside = false;
    long kb = -1;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long begin = 0, end = 0;
        char dash = 0;
        if (std::sscanf(line, "%lx%c%lx ", &begin, &dash, &end) == 3 && dash == '-') {
            inside = at >= begin && at < end;
        } else if (inside && std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
            break;
        }
    }
    std::fclose(smaps);
    return kb;
}

std::vector<std::uint8_t> Expected() {
    std::vector<std::uint8_t> bytes(kSize);
    for (std::size_t i = 0; i < kSize; ++i) bytes[i] = Pattern(i);
    return bytes;
}

unsigned TouchEveryPage(const std::uint8_t* data) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kSize; i += kPage) sum += *static_cast<const volatile std::uint8_t*>(data + i);
    return sum;
}

TEST(ResidentPages, TheExecutablesConstantsLeaveMemoryAndReadTheSameAfterwards) {
    const std::uint8_t* data = kConstants.data();
    TouchEveryPage(data);
    const long before = ResidentKb(data);
    ASSERT_GE(before, static_cast<long>(kSize / 1024));
    // Not on page boundaries: the partial first and last pages, which others' constants share, stay.
    ReleaseResidentPages({data + 100, kSize - 200});
    EXPECT_LE(ResidentKb(data), before - static_cast<long>(kSize / 1024) + 2 * 4 + 4 + 2 * kFaultAroundKb);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + kSize), Expected()) << "read again from the file, unchanged";
}

TEST(ResidentPages, MemoryOfTheProcesssOwnOrOfAnotherFileIsLeftAlone) {
    const std::vector<std::uint8_t> bytes = Expected();
    void* own = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(own, MAP_FAILED);
    auto* anonymous = static_cast<std::uint8_t*>(own);
    std::copy(bytes.begin(), bytes.end(), anonymous);
    ReleaseResidentPages({anonymous, kSize});
    EXPECT_EQ(std::vector<std::uint8_t>(anonymous, anonymous + kSize), bytes) << "dropped, it would read as zeros";
    munmap(own, kSize);

    char path[] = "/tmp/smiralum-pages-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), kSize), static_cast<ssize_t>(kSize));
    void* mapped = mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    unlink(path);
    ASSERT_NE(mapped, MAP_FAILED);
    const auto* file = static_cast<const std::uint8_t*>(mapped);
    TouchEveryPage(file);
    ReleaseResidentPages({file, kSize});
    EXPECT_EQ(ResidentKb(file), static_cast<long>(kSize / 1024)) << "not the executable's: it may be unmapped any time";
    munmap(mapped, kSize);
}

}  // namespace
