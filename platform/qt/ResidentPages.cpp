// Pages of the built-in pictures' stored bytes given back once the pictures are decoded.
#include "platform/qt/ResidentPages.h"

#if defined(__linux__)
#include <cstdio>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using TRange = std::pair<std::uintptr_t, std::uintptr_t>;

// The read-only, private mappings of files, from /proc/self/maps. Dropping a page of one of them loses
// nothing, as it was never written; dropping a page of any other memory would lose what it holds.
std::vector<TRange> ReadOnlyFileMappings() {
    std::vector<TRange> ranges;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return ranges;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0, offset = 0, inode = 0;
        char perms[5] = {};
        char device[32] = {};
        int path = 0;
        if (std::sscanf(line, "%lx-%lx %4s %lx %31s %lu %n", &begin, &end, perms, &offset, device, &inode, &path) < 6)
            continue;
        const bool readOnlyPrivate = perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p';
        if (readOnlyPrivate && inode != 0 && path > 0 && line[path] == '/') ranges.emplace_back(begin, end);
    }
    std::fclose(maps);
    return ranges;
}

}  // namespace
#endif

void ReleaseResidentPages(std::span<const std::uint8_t> data) {
#if defined(__linux__)
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (data.empty() || pageSize == 0) return;
    // Only pages wholly inside: a neighbour's bytes on a shared page may still be wanted.
    const auto begin = reinterpret_cast<std::uintptr_t>(data.data());
    const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = (begin + data.size()) / pageSize * pageSize;
    if (end <= first) return;
    // Read afresh each time (a few dozen lines, for a few dozen pictures): memory unmapped since could
    // have been mapped again as the process's own.
    for (const auto& [from, to] : ReadOnlyFileMappings())
        if (first >= from && end <= to) {
            madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
            return;
        }
#else
    (void)data;
#endif
}
