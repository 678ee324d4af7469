// The Qt platform as a whole: its command line, being the only one, its event loop's kind, errors
// offscreen, and why no display can be opened.
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(QtApplication, CommandLineNeverReachesQt) {
    // This binary gets gtest's own options; none of them may show up as Qt's arguments.
    EXPECT_EQ(QCoreApplication::arguments().size(), 1);
}

TEST(QtApplication, SecondPlatformIsRefused) {
    EXPECT_THROW(TQtPlatform second({"again", "", ""}), std::runtime_error);
    // The first one is untouched.
    EXPECT_GT(TestGlyphs().TextWidth({"Arial", 13}, "x"), 0);
}

// GLib's main context costs more per wake-up than Qt's own loop.
TEST(QtApplication, RunsQtsOwnEventLoop) {
    if (EventLoopChosenByTheRun()) GTEST_SKIP() << "QT_NO_GLIB was chosen for this run";
    const QString dispatcher = QString::fromLatin1(QAbstractEventDispatcher::instance()->metaObject()->className());
    EXPECT_FALSE(dispatcher.contains(QLatin1String("Glib"), Qt::CaseInsensitive)) << dispatcher.toStdString();
}

// Offscreen there is nobody to close a message box: the error goes to standard error and the call returns.
TEST(QtApplication, ErrorsOffscreenGoToStandardError) {
    testing::internal::CaptureStderr();
    TestPlatform().ShowError("Smiralum", "Obrázek chybí");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Smiralum: Obrázek chybí"), std::string::npos);
}

TEST(QtApplication, WhyNoDisplayNamesTheMissingVariables) {
    const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);

    struct TCase {
        const char* Platform;
        const char* Display;
        const char* Wayland;
        bool CanOpen;
    };
    for (const TCase c : {TCase{nullptr, nullptr, nullptr, false}, TCase{"", "", "", false},
                          TCase{"offscreen", nullptr, nullptr, true}, TCase{nullptr, ":99", nullptr, true},
                          TCase{nullptr, nullptr, "wayland-0", true}}) {
        const char* values[] = {c.Platform, c.Display, c.Wayland};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        const std::string why = TQtPlatform::WhyNoDisplay("/usr/bin/smiralum");
        if (c.CanOpen)
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why, "Cannot open a window: DISPLAY and WAYLAND_DISPLAY are not set.\n"
                           "To run it on a virtual display: xvfb-run -a /usr/bin/smiralum");
    }
    for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

}  // namespace
