// Runs the Win32 backend's tests on one platform object, as the program has one.
#include "tests/win32/backend/Win32TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
TWin32Platform* GPlatform = nullptr;
}

TWin32Platform& TestPlatform() { return *GPlatform; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto platform = std::make_unique<TWin32Platform>();
    GPlatform = platform.get();
    const int result = RUN_ALL_TESTS();
    GPlatform = nullptr;
    return result;
}
