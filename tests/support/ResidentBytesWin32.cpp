// Resident memory of the test process on Windows: its working set, as the system accounts for it.
#include <windows.h>
#include <psapi.h>

long ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.WorkingSetSize);
}
