// A top-level widget's place on the screen and its frame, as the window system has them or will.
#include "platform/qt/QtPlacement.h"

#include "platform/qt/QtX11.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

bool QtWindowsPlaceThemselves() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void TQtPlacement::MoveFrameTo(const QPoint& framePos) {
    FRequestedFramePos = framePos;
    FClientOrigin = framePos + (FWindow.geometry().topLeft() - FWindow.frameGeometry().topLeft());
    if (!FEverShown && FPromisedFrame) {
        // Qt learns the frame only once the window is framed: until then the client goes inside the
        // frame the window manager promised.
        FWindow.setGeometry(QRect(framePos + QPoint(FPromisedFrame->Left, FPromisedFrame->Top), FWindow.size()));
        return;
    }
    FWindow.move(framePos);
}

TRect TQtPlacement::Margins() const {
    const QRect frame = FWindow.frameGeometry();
    const QRect client = FWindow.geometry();
    const TRect known{client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                      frame.bottom() - client.bottom()};
    const bool framed = known.Left || known.Top || known.Right || known.Bottom;
    return !framed && FPromisedFrame ? *FPromisedFrame : known;
}

void TQtPlacement::AskFrameBeforeShowing() {
    if (FAskedFrame || FEverShown || !OnX11()) return;
    FAskedFrame = true;
    // Most window managers answer within a millisecond; one that does not gets the client size placed.
    FPromisedFrame = RequestFrameExtents(static_cast<std::uint32_t>(FWindow.winId()), 200);
}

TPoint TQtPlacement::ClientPosOf(const QMouseEvent& e) const {
    // Where windows cannot say where they are (Wayland), only the window-relative position is known.
    const QPoint p = FPlacesItself ? e.globalPosition().toPoint() - FClientOrigin : e.position().toPoint();
    return {p.x(), p.y()};
}

std::optional<TQtPlacement::TPlaced> TQtPlacement::Shown() {
    FEverShown = true;
    if (FRequestedFramePos) return std::nullopt;
    return Placed();
}

std::optional<TQtPlacement::TPlaced> TQtPlacement::Moved() {
    // Outside a drag the window system has the last word (it may also have kept the window on screen).
    if (FRequestedFramePos &&
        (FWindow.pos() == *FRequestedFramePos || QGuiApplication::mouseButtons() == Qt::NoButton))
        FRequestedFramePos.reset();
    // Moves of the window system's own (a dialog dragged by its caption) count once ours are done.
    if (FRequestedFramePos) return std::nullopt;
    return Placed();
}

std::optional<TQtPlacement::TPlaced> TQtPlacement::Placed() {
    FClientOrigin = FWindow.mapToGlobal(QPoint(0, 0));
    // Where windows cannot say where they are (Wayland), the framework keeps its own idea.
    if (!FPlacesItself || !FWindow.isVisible()) return std::nullopt;
    const QPoint frame = FWindow.frameGeometry().topLeft();
    return TPlaced{{frame.x(), frame.y()}, Margins()};
}
