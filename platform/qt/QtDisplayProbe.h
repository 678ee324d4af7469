// Why an X display that Qt could not open failed: nobody there, or a server that turned us away.
#pragma once

#include <string>

// True when an X server listens at display (a DISPLAY value such as ":1", "unix:1" or "host:10.0"):
// asked only after a connection to it failed, this means the server refused us (no authorization
// cookie, another user's display). False where nothing listens or the name cannot be read.
bool X11ServerListens(const std::string& display);
