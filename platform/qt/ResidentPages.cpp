// Pages of the built-in pictures' stored bytes given back once the pictures are decoded.
#include "platform/qt/ResidentPages.h"

#if defined(__linux__)
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using TRange = std::pair<std::uintptr_t, std::uintptr_t>;

// The executable's read-only, private mappings, from /proc/self/maps. A page of one of them was never
// written, so dropping it loses nothing; and the executable stays mapped where it is for the process's
// whole life, so the list, read once, stays true (a library's mapping could go and its addresses be
// reused for memory whose dropping would lose what it holds).
std::vector<TRange> ExecutableConstants() {
    std::vector<TRange> ranges;
    char exe[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", exe, PATH_MAX);
    if (length <= 0) return ranges;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return ranges;
    char line[PATH_MAX + 128];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0, offset = 0, inode = 0;
        char perms[5] = {};
        char device[32] = {};
        int path = 0;
        if (std::sscanf(line, "%lx-%lx %4s %lx %31s %lu %n", &begin, &end, perms, &offset, device, &inode, &path) < 6 ||
            path <= 0)
            continue;
        line[std::strcspn(line, "\n")] = '\0';
        const bool readOnlyPrivate = perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p';
        if (readOnlyPrivate && inode != 0 && std::strcmp(line + path, exe) == 0) ranges.emplace_back(begin, end);
    }
    std::fclose(maps);
    return ranges;
}

}  // namespace
#endif

void ReleaseResidentPages(std::span<const std::uint8_t> data) {
#if defined(__linux__)
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // A static's initialisation runs once even when two threads get here together.
    static const std::vector<TRange> constants = ExecutableConstants();
    if (data.empty() || pageSize == 0) return;
    // Only pages wholly inside: a neighbour's bytes on a shared page may still be wanted.
    const auto begin = reinterpret_cast<std::uintptr_t>(data.data());
    const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = (begin + data.size()) / pageSize * pageSize;
    if (end <= first) return;
    for (const auto& [from, to] : constants)
        if (first >= from && end <= to) {
            madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
            return;
        }
#else
    (void)data;
#endif
}
