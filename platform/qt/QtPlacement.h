// Where a top-level widget is on the screen, with its window manager's frame: moves asked for and not yet
// made, the frame promised before the first map, and mouse positions worked out from all that.
#pragma once

#include "framework/Types.h"

#include <QPoint>

#include <optional>

class QMouseEvent;
class QWidget;

// Wayland does not let a window place itself or tell where it is on the screen.
bool QtWindowsPlaceThemselves();

class TQtPlacement {
public:
    explicit TQtPlacement(QWidget& window) : FWindow(window) {}

    // Moves the window's outer top-left corner to framePos. Until the window system has done so, mouse
    // positions are worked out from where the window is going to be, not from where the server still has
    // it: a window dragged by hand must not see the same pointer movement twice.
    void MoveFrameTo(const QPoint& framePos);

    // Thickness of the frame the window manager put around the client area, on each side; until the
    // window manager has framed the window, what it said it would put there.
    TRect Margins() const;
    // Asks the window manager for the frame it will give the window, before the window is first shown,
    // so that the window can be placed by its outer frame from the start. Once; X11 only.
    void AskFrameBeforeShowing();

    // A mouse event's position in client coordinates.
    TPoint ClientPosOf(const QMouseEvent& e) const;

    // What to tell the framework after the window was shown or moved: its outer top-left corner and its
    // frame, or nothing (a move of ours not made yet, a window that cannot say where it is, or one hidden).
    struct TPlaced {
        TPoint FramePos;
        TRect Margins;
    };
    std::optional<TPlaced> Shown();
    std::optional<TPlaced> Moved();

private:
    std::optional<TPlaced> Placed();

    QWidget& FWindow;
    const bool FPlacesItself = QtWindowsPlaceThemselves();
    bool FEverShown = false;
    bool FAskedFrame = false;
    std::optional<TRect> FPromisedFrame;       // the window manager's answer before the first map, if any
    std::optional<QPoint> FRequestedFramePos;  // a move we asked for and the window system has not made yet
    QPoint FClientOrigin;                      // screen position of the client area's top-left corner
};
