// The program's life on any platform: the application object, its three windows and the event loop.
#pragma once

#include "framework/Platform.h"
#include "framework/Resources.h"

#include <exception>
#include <string>

// The title of the box that says why the program could not start.
inline constexpr const char* StartFailureTitle = "Smiralum cannot start";

// Runs the program on platform with its built-in resources until its main window closes; exePath gives
// the application's title. Returns the exit code: 0, or 1 when start-up failed (the failure is shown
// through the platform).
int RunProgram(IPlatform& platform, const TResources& resources, const std::string& exePath);

// Shows why the program could not start, in the box every failed start comes up in, and returns the exit
// code for it (1). For the program block's own steps before RunProgram.
int ReportStartupFailure(IPlatform& platform, const std::exception& failure);
