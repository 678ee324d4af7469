// The program's built-in resources as one table, which the program block hands the application: on Linux
// the table generated from resources.txt and compiled in (smiralum_assets), in Smiralum.exe the one read
// from its own resource section (platform/win32/Win32Resources.cpp). The framework never looks it up itself.
#pragma once

#include "framework/Resources.h"

#include <span>

std::span<const TResource> AllResources();
