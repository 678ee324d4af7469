// Pages given back after the built-in pictures are decoded: a file's pages leave memory with nothing lost,
// and memory of the process's own is never touched.
#include "platform/qt/ResidentPages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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
        if (std::sscanf(line, "%lx-%lx ", &begin, &end) == 2 && std::string(line).find(' ') < 30) {
            inside = at >= begin && at < end;
        } else if (inside && std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
            break;
        }
    }
    std::fclose(smaps);
    return kb;
}

TEST(ResidentPages, AFilesPagesLeaveMemoryAndReadTheSameButTheProcesssOwnAreLeftAlone) {
    constexpr std::size_t size = 64 * 4096;
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    char path[] = "/tmp/smiralum-pages-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), size), static_cast<ssize_t>(size));
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    unlink(path);
    ASSERT_NE(mapped, MAP_FAILED);
    const auto* file = static_cast<const std::uint8_t*>(mapped);
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; i += 4096) sum += file[i];
    EXPECT_GE(ResidentKb(file), 256) << "every page read once (sum " << sum << ")";

    // Not on page boundaries: the partial first and last pages stay.
    ReleaseResidentPages({file + 100, size - 200});
    EXPECT_EQ(ResidentKb(file), 8) << "the first and the last page, which the data shares with others";
    EXPECT_EQ(std::vector<std::uint8_t>(file, file + size), bytes) << "read again from the file, unchanged";
    munmap(mapped, size);

    // The process's own memory, here where the file was a moment ago: dropping it would lose what it holds.
    void* own = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(own, MAP_FAILED);
    auto* anonymous = static_cast<std::uint8_t*>(own);
    std::copy(bytes.begin(), bytes.end(), anonymous);
    ReleaseResidentPages({anonymous, size});
    EXPECT_EQ(std::vector<std::uint8_t>(anonymous, anonymous + size), bytes);
    EXPECT_GE(ResidentKb(anonymous), 256);
    munmap(own, size);
}

}  // namespace
