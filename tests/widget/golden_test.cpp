// Golden pictures of the windows with the real glyph renderer; SMIRALUM_UPDATE_GOLDEN=1 rewrites them.
#include "forms/ProgramForms.h"
#include "forms/QuoteShuffle.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "platform/qt/QtWindowPeer.h"
#include "tests/support/SourceTree.h"
#include "tests/widget/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string GoldenDir = SourcePath("tests/golden/");

bool UpdateRequested() {
    const char* v = std::getenv("SMIRALUM_UPDATE_GOLDEN");
    return v && *v && std::string(v) != "0";
}

// Pictures are kept as binary PPM: readable by any image viewer and by ImageMagick.
void WritePpm(const std::string& path, const TSurface& s) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << s.Width() << ' ' << s.Height() << "\n255\n";
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const TColor c = ColorOf(s.At(x, y));
            const char rgb[3] = {static_cast<char>(GetRValue(c)), static_cast<char>(GetGValue(c)),
                                 static_cast<char>(GetBValue(c))};
            out.write(rgb, 3);
        }
}

bool ReadPpm(const std::string& path, TSurface& s) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P6" || max != 255 || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return false;
    in.get();
    s.Resize(w, h, clBlack);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char rgb[3];
            if (!in.read(reinterpret_cast<char*>(rgb), 3)) return false;
            s.At(x, y) = PixelOf(RGB(rgb[0], rgb[1], rgb[2]));
        }
    return true;
}

// Compares with the golden picture (or rewrites it) and on a mismatch leaves the actual picture beside
// the test's build folder for a look.
void ExpectGolden(const TSurface& actual, const std::string& name) {
    const std::string path = GoldenDir + name + ".ppm";
    if (UpdateRequested()) {
        WritePpm(path, actual);
        return;
    }
    TSurface golden;
    ASSERT_TRUE(ReadPpm(path, golden)) << path << " is missing or unreadable; run with SMIRALUM_UPDATE_GOLDEN=1";
    ASSERT_EQ(golden.Width(), actual.Width());
    ASSERT_EQ(golden.Height(), actual.Height());
    int differing = 0;
    TPoint first{-1, -1};
    for (int y = 0; y < golden.Height(); ++y)
        for (int x = 0; x < golden.Width(); ++x)
            if (golden.At(x, y) != actual.At(x, y) && differing++ == 0) first = {x, y};
    if (differing) WritePpm(name + ".actual.ppm", actual);
    EXPECT_EQ(differing, 0) << name << ": first difference at " << first.X << "," << first.Y << "; the actual picture is "
                            << name << ".actual.ppm";
}

// The client area as the window shows it: the form's surface with the native children (the memo) on top.
TSurface WindowPicture(TCustomForm& form) {
    QWidget* widget = QtPeerWidget(*form.Peer());
    QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TSurface s;
    s.Resize(image.width(), image.height(), clBlack);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) s.At(x, y) = PixelOf(image.pixel(x, y) & 0xFFFFFF);
    return s;
}

struct TGoldenTest : testing::Test {
    // A fixed order, so that the second picture always shows the same aphorism.
    TTestApplication App{[] { return 1u; }};
    void SetUp() override { CreateProgramForms(App); }
    // Ticks by hand, so that no real time passes into the picture, until the face has run and the
    // aphorism has grown to its size.
    void TickUntilAtRest() {
        for (int i = 0; i < 100 && (SmiraForm->Smiling() || SmiraForm->Growing()); ++i) SmiraForm->Timer1Timer(nullptr);
        ASSERT_FALSE(SmiraForm->Smiling() || SmiraForm->Growing());
    }
};

TEST_F(TGoldenTest, PortraitWindowAtRestCalmAndLaughing) {
    SmiraForm->Show();
    TickUntilAtRest();
    ASSERT_EQ(SmiraForm->Frame(), 6);
    SmiraForm->PaintRegion({0, 0, 434, 306});
    ExpectGolden(SmiraForm->Backing(), "portrait_laughing");

    SmiraForm->ImageClick(nullptr);
    TickUntilAtRest();
    ASSERT_EQ(SmiraForm->Frame(), 1);
    SmiraForm->PaintRegion({0, 0, 434, 306});
    ExpectGolden(SmiraForm->Backing(), "portrait_calm");
}

TEST_F(TGoldenTest, DedicationDialogAsItOpens) {
    Venovani->Show();
    Venovani->PaintRegion({0, 0, Venovani->ClientWidth(), Venovani->ClientHeight()});
    ExpectGolden(Venovani->Backing(), "dedication");
    Venovani->Hide();
}

// On a screen of twice the pixels, as the backend tells a window that is on one: the same windows drawn
// finer, the letters at the device size and the pictures from their 2x variants.
TEST_F(TGoldenTest, PortraitWindowAndDedicationAtTwiceThePixels) {
    // The same steps as the calm picture at 1x, so that the same aphorism shows.
    SmiraForm->Show();
    SmiraForm->Input().PeerScaleChanged(2);
    TickUntilAtRest();
    SmiraForm->ImageClick(nullptr);
    TickUntilAtRest();
    ASSERT_EQ(SmiraForm->Frame(), 1);
    SmiraForm->PaintRegion({0, 0, 434, 306});
    ASSERT_EQ(SmiraForm->Backing().Width(), 868);
    ExpectGolden(SmiraForm->Backing(), "portrait_calm_2x");

    Venovani->Show();
    Venovani->Input().PeerScaleChanged(2);
    Venovani->PaintRegion({0, 0, Venovani->ClientWidth(), Venovani->ClientHeight()});
    ExpectGolden(Venovani->Backing(), "dedication_2x");
    Venovani->Hide();
}

TEST_F(TGoldenTest, JokesDialogWithTheDogHalfwayAcross) {
    Usmevy->Show();
    // The moment is set by hand. Taking the window's picture runs the event loop, which on a slow
    // machine could fire the dog's timers between the steps: both are stopped first.
    Usmevy->Timer1->SetEnabled(false);
    Usmevy->AnimatedBitmap1->SetInterval(0);
    for (int i = 0; i < 20; ++i) Usmevy->Timer1Timer(nullptr);
    ASSERT_EQ(Usmevy->AnimatedBitmap1->Left(), 192);
    Usmevy->AnimatedBitmap1->SetActivePicture(2);
    Usmevy->PaintRegion({0, 0, Usmevy->ClientWidth(), Usmevy->ClientHeight()});
    ExpectGolden(WindowPicture(*Usmevy), "jokes");
    Usmevy->Hide();
}

}  // namespace
