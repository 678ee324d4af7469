// Entry of the widget tests: one Qt platform on the offscreen display for all of them.
#include "tests/widget/TestPlatform.h"

#include "platform/qt/QtProcessSetup.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>
#include <stdexcept>

namespace {
TQtPlatform* GPlatform = nullptr;
bool GEventLoopChosen = false;
}

bool EventLoopChosenByTheRun() { return GEventLoopChosen; }

IGlyphRenderer& TestGlyphs() { return TestPlatform().Glyphs(); }

TQtPlatform& TestPlatform() {
    if (!GPlatform) throw std::logic_error("The test platform exists only while the tests run");
    return *GPlatform;
}

bool RunUntil(const std::function<bool()>& done, int limitMs) {
    if (done()) return true;
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { timedOut = true; });
    guard.start(limitMs);
    TestPlatform().RunLoop([&] { return !done() && !timedOut; });
    return done();
}

void RunPast(int ms) {
    bool passed = false;
    QTimer::singleShot(ms, [&] { passed = true; });
    TestPlatform().RunLoop([&] { return !passed; });
}

int main(int argc, char** argv) {
    // Before anything touches Qt; a display chosen on purpose (e.g. xvfb) is kept.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Asked before the process is settled, which chooses Qt's own loop unless the run chose one.
    GEventLoopChosen = std::getenv("QT_NO_GLIB") != nullptr;
    PrepareQtProcess();
    ::testing::InitGoogleTest(&argc, argv);
    TQtPlatform platform({argv[0], "", ""});
    GPlatform = &platform;
    const int result = RUN_ALL_TESTS();
    GPlatform = nullptr;
    return result;
}
