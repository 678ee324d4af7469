// Native X events a window watches for, and the blocked program's modal dialog brought forward again.
#include "platform/qt/QtWindowWatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <utility>

void BringModalDialogBack(std::uint32_t userTime, std::uint32_t from) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (modal->windowState() & Qt::WindowMinimized) modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    // Minimised by an X11 window manager's own button, the window is unmapped without Qt knowing it, and
    // Qt holds an activation back until the window is shown again: asked for here.
    BringBack(static_cast<std::uint32_t>(modal->winId()), userTime, from);
    modal->raise();
    modal->activateWindow();
}

TX11Watch::TX11Watch(std::function<void(std::uint32_t)> onDestroyed, std::function<void(const TX11Press&)> onPress)
    : FOnDestroyed(std::move(onDestroyed)), FOnPress(std::move(onPress)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TX11Watch::~TX11Watch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TX11Watch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    if (const std::uint32_t window = DestroyedWindow(message)) FOnDestroyed(window);
    if (const TX11Press press = PressOf(message); press.Window != 0) FOnPress(press);
    return false;
}
