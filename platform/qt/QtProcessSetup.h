// What the process must settle before Qt, or any thread of ours, starts: its standard descriptors and
// the environment Qt and the libraries under it read.
#pragma once

#include <string>

// Call first thing in main, while the process has one thread: setenv racing a getenv on another thread
// (FreeType reads its properties as a face opens) is undefined behaviour.
//  - A closed standard descriptor (0, 1 or 2) is opened on /dev/null. Otherwise the next file or
//    connection opened takes its number, and the first warning written to "standard error" goes into
//    it: into the X connection, whose reader then waits for ever.
//  - glibc's allocator maps buffers of 64 kB and more (pixel buffers) on their own, so that a freed
//    one leaves memory at once.
//  - QT_NO_GLIB=1 unless the caller set it (even empty): Qt's own poll loop does less work on each of
//    the 25 wake-ups a second while the program animates, and no GLib-based library runs here.
//  - Without a session bus (no DBUS_SESSION_BUS_ADDRESS and no bus socket in the user's runtime
//    directory), D-Bus would auto-launch one through dbus-launch, and that bus and its launcher would
//    outlive the program: the address is pointed at nothing instead, so nothing is launched.
//  - A bus that is there but does not answer within busTimeoutMs (its daemon stopped or hung) is
//    treated the same way, and said once on standard error: Qt's accessibility bridge would wait on
//    it for ever while the first window is shown. The program then runs without screen readers.
//    A bus that answers (the accessibility bridge needs it) is left alone.
// The Qt platform expects it to have been called; it never calls it itself, since by then the
// program's own threads may be running.
void PrepareQtProcess(int busTimeoutMs = 1000);

// True when a session bus can be reached without launching one: an address is set, or the runtime
// directory holds the bus socket (where systemd and dbus-broker put it).
bool SessionBusReachable(const char* address, const char* runtimeDir);

// The D-Bus address of the session bus that can be reached (see above), or empty.
std::string SessionBusAddress(const char* address, const char* runtimeDir);
