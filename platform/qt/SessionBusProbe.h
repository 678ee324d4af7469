// Whether a session bus answers at all, asked with a deadline before anything else may wait on it.
#pragma once

#include <string>

// Connects to the bus at address (a D-Bus address such as "unix:path=/run/user/1000/bus"), and says
// whether it both authenticated us and answered Hello within timeoutMs. A bus whose daemon is stopped
// accepts the connection and then never speaks: libdbus's own blocking calls wait for ever there.
bool SessionBusAnswers(const std::string& address, int timeoutMs);
