// Runs the tests of the program's windows for screen readers on one Win32 platform, as the program has one.
#include "tests/win32/accessible/ProgramUnderTest.h"
#include "platform/win32/Win32Platform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
TWin32Platform* GPlatform = nullptr;
}

IPlatform& TestPlatform() { return *GPlatform; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto platform = std::make_unique<TWin32Platform>();
    GPlatform = platform.get();
    const int result = RUN_ALL_TESTS();
    GPlatform = nullptr;
    return result;
}
