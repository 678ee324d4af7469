// The seams' contracts on the Qt backend: offscreen in the widget tests, and on Xvfb at scale 1 and 2
// (widget.contracts_x11*). What is Qt's own lies in the qt_*_test.cpp files.
#include "platform/qt/QtWindowPeer.h"
#include "tests/contract/EventLoopContract.h"
#include "tests/contract/GlyphRendererContract.h"
#include "tests/contract/WindowPeerContract.h"
#include "tests/widget/TestPlatform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

struct TQtBackend {
    static IPlatform& Platform() { return TestPlatform(); }

    static bool RunLoopWithin(const std::function<bool()>& keepRunning, int limitMs) {
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { timedOut = true; });
        guard.start(limitMs);
        TestPlatform().RunLoop([&] { return !timedOut && keepRunning(); });
        return !timedOut;
    }
    static constexpr bool LoopWaits = true;

    static constexpr bool HasWindowSystem = true;
    // Mouse events go to the widget: the window would want the press that Qt itself makes before a
    // double click (and then hides from widgets) before it passes the release on.
    static void Mouse(IWindowPeer& peer, contract::TMouseAction action, TMouseButton button, TPoint pos, TShiftState held) {
        QWidget* widget = QtPeerWidget(peer);
        const QEvent::Type type = action == contract::TMouseAction::Press         ? QEvent::MouseButtonPress
                                  : action == contract::TMouseAction::DoubleClick ? QEvent::MouseButtonDblClick
                                  : action == contract::TMouseAction::Release     ? QEvent::MouseButtonRelease
                                                                                  : QEvent::MouseMove;
        const Qt::MouseButton qtButton = action == contract::TMouseAction::Move ? Qt::NoButton
                                         : button == TMouseButton::mbLeft      ? Qt::LeftButton
                                         : button == TMouseButton::mbRight     ? Qt::RightButton
                                                                               : Qt::MiddleButton;
        Qt::MouseButtons buttons;
        if (held & ssLeft) buttons |= Qt::LeftButton;
        if (held & ssRight) buttons |= Qt::RightButton;
        if (held & ssMiddle) buttons |= Qt::MiddleButton;
        Qt::KeyboardModifiers mods;
        if (held & ssShift) mods |= Qt::ShiftModifier;
        if (held & ssCtrl) mods |= Qt::ControlModifier;
        const QPoint at(pos.X, pos.Y);
        QMouseEvent e(type, at, widget->mapToGlobal(at), qtButton, buttons, mods);
        QCoreApplication::sendEvent(widget, &e);
    }
    static void RequestClose(IWindowPeer& peer) { QtPeerWidget(peer)->windowHandle()->close(); }

    static constexpr bool ShowsPixels = true;
    // On X11 read back from the server over the same connection, so after every request sent before;
    // at a device pixel ratio above 1 the logical pixel's first device pixel.
    static TColor Shown(IWindowPeer& peer, int x, int y) {
        const QPixmap grabbed = QGuiApplication::primaryScreen()->grabWindow(QtPeerWidget(peer)->winId());
        const QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = QtPeerWidget(peer)->devicePixelRatioF();
        const QPoint at(static_cast<int>(std::ceil(x * ratio)), static_cast<int>(std::ceil(y * ratio)));
        if (!image.rect().contains(at)) return RGB(1, 2, 3);  // no such pixel: a colour no test asks for
        return ColorOf(image.pixel(at));
    }
    static std::function<bool()> Alive(IWindowPeer& peer) {
        return [widget = QPointer<QWidget>(QtPeerWidget(peer))] { return !widget.isNull(); };
    }
    static std::string Title(IWindowPeer& peer) { return QtPeerWidget(peer)->windowTitle().toStdString(); }
};

struct TQtFont {
    static IGlyphRenderer& Glyphs() { return TestGlyphs(); }
    static constexpr bool RealFace = true;
    static constexpr int CellSlack = 0;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, EventLoopContract, TQtBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, WindowPeerContract, TQtBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, GlyphRendererContract, TQtFont);
