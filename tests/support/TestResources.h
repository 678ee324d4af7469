// The program's built-in resources for tests, as the program block hands them to the application.
#pragma once

#include "assets/BuiltInResources.h"
#include "framework/Resources.h"

inline const TResources& TestResources() {
    static const TResources resources(AllResources());
    return resources;
}
