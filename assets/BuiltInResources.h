// The program's built-in resources as the Linux build compiles them in: the table generated from
// resources.txt (smiralum_assets), which the program block hands the application. Smiralum.exe reads its
// own from its resource section instead (TWin32ResourceTable); the framework never looks either up itself.
#pragma once

#include "framework/Resources.h"

#include <span>

std::span<const TResource> EmbeddedResources();
