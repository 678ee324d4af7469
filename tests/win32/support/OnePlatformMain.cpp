// Runs a Win32 test executable's tests on one platform object, as the program has one.
#include "tests/win32/support/OnePlatform.h"

#include "platform/win32/Win32Platform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
TWin32Platform* GPlatform = nullptr;
}

TWin32Platform& Win32TestPlatform() { return *GPlatform; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto platform = std::make_unique<TWin32Platform>();
    GPlatform = platform.get();
    const int result = RUN_ALL_TESTS();
    GPlatform = nullptr;
    return result;
}
