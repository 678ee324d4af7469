// What the memory tests share: this process's resident memory, and the check that repeated work kept
// none (LeakSanitizer's word in a sanitizer build, where resident memory means nothing, else growth).
#pragma once

#include "framework/Forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#ifndef _WIN32
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SMIRALUM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SMIRALUM_UNDER_ASAN 1
#endif
#endif
#ifdef SMIRALUM_UNDER_ASAN
#include <sanitizer/lsan_interface.h>
#endif

// Resident memory of this process in bytes, from the kernel's own account; 0 when it cannot be read.
#ifdef _WIN32
long ResidentBytes();  // the working set, in ResidentBytesWin32.cpp: windows.h stays out of the tests
#else
inline long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}
#endif

// Resident memory grew by less than limitBytes between two readings; under the sanitizers, whose
// quarantine holds freed memory back, the leak checker finds nothing instead.
inline void ExpectNothingKept(long before, long after, long limitBytes) {
#ifdef SMIRALUM_UNDER_ASAN
    (void)before;
    (void)after;
    (void)limitBytes;
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks (see its report above)";
#else
    ASSERT_GT(before, 0) << "resident memory unreadable";
    EXPECT_LT(after - before, limitBytes);
#endif
}

// A left click in the middle of a control, as the window hands it to the form.
inline void ClickCentre(TCustomForm* form, const TControl* control) {
    const TRect r = control->BoundsRect();
    const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    form->Input().PeerMouseDown(TMouseButton::mbLeft, ssLeft, centre, false);
    form->Input().PeerMouseUp(TMouseButton::mbLeft, 0, centre);
}
