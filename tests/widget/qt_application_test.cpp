// The Qt platform as a whole: its command line, being the only one, its event loop's kind, errors
// offscreen, and why no display can be opened.
#include "tests/widget/TestPlatform.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <string>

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
    TestPlatform().ShowError("Smiralum", "Obrázek chybí", nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Smiralum: Obrázek chybí"), std::string::npos);
}

TEST(QtApplication, WhyNoDisplayNamesTheMissingVariables) {
    struct TCase {
        const char* Platform;
        const char* Display;
        const char* Wayland;
        bool CanOpen;
    };
    for (const TCase c : {TCase{"", "", "", false}, TCase{"offscreen", "", "", true}, TCase{"", ":99", "", true},
                          TCase{"", "", "wayland-0", true}}) {
        const std::string why = TQtPlatform::WhyNoDisplay("/usr/bin/smiralum", c.Platform, c.Display, c.Wayland);
        if (c.CanOpen)
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why, "Cannot open a window: DISPLAY and WAYLAND_DISPLAY are not set.\n"
                           "To run it on a virtual display: xvfb-run -a /usr/bin/smiralum");
    }
}

}  // namespace
