// Frames put straight onto X11 windows. These need a real X server (tests/widget/on_xvfb.sh runs them
// at two depths) and are skipped on every other platform.
#include "platform/qt/QtX11Put.h"
#include "tests/widget/QtWindowTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

namespace {

// A pattern in which neighbouring pixels differ in every colour, and which differs for each seed.
void Pattern(TSurface& s, int seed) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.At(x, y) = PixelOf(RGB((x * 7 + seed * 50) & 0xFF, (y * 5 + seed * 90) & 0xFF, (x * 3 + y * 11 + seed) & 0xFF));
}

// What a screen of this depth keeps of a colour: 5, 6 and 5 bits at 16 bits per pixel.
QRgb AtDepth(QRgb c, int depth) {
    if (depth != 16) return c & 0xFFFFFFu;
    return c & 0xF8FCF8u;
}

std::vector<std::string> GWarnings;

void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) GWarnings.push_back(message.toStdString());
}

class X11Window : public TQtWindowTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
        GWarnings.clear();
        FPreviousHandler = qInstallMessageHandler(KeepWarnings);
        Open(TWindowKind::Borderless, 300, 200);
        Depth = Widget->screen()->depth();
        // The first picture, through the way under test.
        Pattern(Backing, 1);
        {
            const TQtFrameBatch batch;
            Peer->Present(Backing.View().Rect());
        }
        Widget->installEventFilter(&PaintCounter);
    }

    void TearDown() override {
        if (Widget) {
            RunPast(50);  // errors the server sent back are reported as they are read
            EXPECT_EQ(GWarnings, std::vector<std::string>{});
            qInstallMessageHandler(FPreviousHandler);
        }
        TQtWindowTest::TearDown();
    }

    // The pixels of r that differ between the screen and the backing, as "x,y" (at most a few).
    std::vector<std::string> Differences(const TRect& r) const {
        const QImage shown = Screen();
        std::vector<std::string> found;
        for (int y = r.Top; y < r.Bottom && found.size() < 4; ++y)
            for (int x = r.Left; x < r.Right && found.size() < 4; ++x)
                if (AtDepth(shown.pixel(x, y), Depth) != AtDepth(Backing.At(x, y), Depth))
                    found.push_back(std::to_string(x) + "," + std::to_string(y));
        return found;
    }

    struct TPaintCounter final : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++Paints;
            return false;
        }
    };

    QtMessageHandler FPreviousHandler = nullptr;
    TPaintCounter PaintCounter;
    int Depth = 0;
};

// Our 0xFFRRGGBB words are what a 24- or 32-bit true-colour window shows: frames go to it straight,
// without a paint event. A window that shows pixels otherwise (16 bits here) gets them through Qt.
TEST_F(X11Window, FramesOfABatchReachTheServerPixelForPixel) {
    const bool straight = Depth == 24 || Depth == 32;
    EXPECT_EQ(TX11WindowPut::ForWindow(static_cast<std::uint32_t>(Widget->winId())) != nullptr, straight) << Depth;
    Pattern(Backing, 2);
    const TRect narrow{40, 30, 97, 151}, band{0, 160, 300, 172}, overEdges{250, 180, 400, 260};
    {
        const TQtFrameBatch batch;
        for (const TRect& r : {narrow, band, overEdges}) Peer->Present(r);
    }
    EXPECT_EQ(PaintCounter.Paints > 0, !straight);
    for (const TRect& r : {narrow, band, TRect{250, 180, 300, 200}})
        EXPECT_EQ(Differences(r), std::vector<std::string>{}) << "presented " << r.Left << "," << r.Top;
    // Outside what was presented the window still shows the first picture.
    const QImage shown = Screen();
    TSurface first(300, 200);
    Pattern(first, 1);
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{120, 100}, std::pair{299, 0}})
        EXPECT_EQ(AtDepth(shown.pixel(x, y), Depth), AtDepth(first.At(x, y), Depth)) << x << "," << y;
}

// The server draws a put over everything in the window: a child widget's place is left to Qt.
TEST_F(X11Window, AChildWidgetKeepsItsPlaceUnderAFrame) {
    QWidget child(Widget);
    child.setGeometry(50, 40, 80, 30);
    child.setAutoFillBackground(true);
    QPalette palette = child.palette();
    palette.setColor(QPalette::Window, QColor(200, 0, 0));
    child.setPalette(palette);
    TPaintCounter childPaints;
    child.installEventFilter(&childPaints);
    child.show();
    ASSERT_TRUE(RunUntil([&] { return childPaints.Paints > 0; })) << "the child widget was never painted";

    Pattern(Backing, 3);
    {
        const TQtFrameBatch batch;
        Peer->Present(Backing.View().Rect());
    }
    RunPast(20);
    const QImage shown = Screen();
    EXPECT_EQ(AtDepth(shown.pixel(50, 40), Depth), AtDepth(qRgb(200, 0, 0), Depth));
    EXPECT_EQ(AtDepth(shown.pixel(129, 69), Depth), AtDepth(qRgb(200, 0, 0), Depth));
    EXPECT_EQ(Differences({0, 0, 300, 40}), std::vector<std::string>{});
    EXPECT_EQ(Differences({130, 40, 300, 200}), std::vector<std::string>{});
}

// Rectangles larger than a request may carry go in bands of rows, and rows too long in pieces; a
// narrower rectangle's rows, apart in memory, arrive each in its place.
TEST_F(X11Window, LargeRectanglesArriveWholeInRequestsOfAnySize) {
    if (Depth != 24 && Depth != 32) GTEST_SKIP() << "frames go through Qt at depth " << Depth;
    struct TCase {
        std::size_t Limit;
        const char* What;
    };
    const TCase cases[] = {{0, "the server's limit"}, {4096, "bands of a few rows"}, {1000, "rows in pieces"}, {32, "a pixel a request"}};
    int seed = 4;
    for (const TCase& c : cases) {
        const auto put = TX11WindowPut::ForWindow(static_cast<std::uint32_t>(Widget->winId()), c.Limit);
        ASSERT_NE(put, nullptr) << c.What;
        Pattern(Backing, seed++);
        const TRect part = c.Limit == 32 ? TRect{10, 10, 30, 22} : TRect{3, 5, 288, 197};
        put->Put(Backing.View(), part);
        put->Put(Backing.View(), {0, 0, 300, 2});
        put->Flush();
        EXPECT_EQ(Differences(part), std::vector<std::string>{}) << c.What;
        EXPECT_EQ(Differences({0, 0, 300, 2}), std::vector<std::string>{}) << c.What;
    }
    EXPECT_EQ(TX11WindowPut::ForWindow(static_cast<std::uint32_t>(Widget->winId()), 31), nullptr) << "no room for a pixel";
    EXPECT_EQ(TX11WindowPut::ForWindow(0), nullptr);
    // A window that is gone, without a word from Qt (the fixture fails on any warning).
    QWindow gone;
    const auto goneId = static_cast<std::uint32_t>(gone.winId());
    gone.destroy();
    EXPECT_EQ(TX11WindowPut::ForWindow(goneId), nullptr);
}

}  // namespace
