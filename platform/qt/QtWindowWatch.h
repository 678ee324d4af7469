// What a top-level widget learns only from the window system: that another client destroyed it, and the
// presses Qt drops on it while a modal dialog blocks it; and the modal dialog brought back to the user.
#pragma once

#include "platform/qt/QtX11.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

// The program's modal dialog, brought back to the user after a press on, or an activation of, a window
// it blocks: restored if the window manager minimised it, raised and focused. Without this, a minimised
// dialog leaves a program that takes no click and no key and shows no way back. On X11, userTime is the
// press's time and from the window pressed.
void BringModalDialogBack(std::uint32_t userTime = 0, std::uint32_t from = 0);

// Qt does not tell a window that another X client destroyed it (xdotool windowclose, a window manager's
// kill); the X server does, and this watches for it. It also sees the presses Qt drops on a window a
// modal dialog blocks. Watches Qt's native events from construction to destruction.
class TX11Watch final : public QAbstractNativeEventFilter {
public:
    TX11Watch(std::function<void(std::uint32_t)> onDestroyed, std::function<void(const TX11Press&)> onPress);
    ~TX11Watch() override;
    TX11Watch(const TX11Watch&) = delete;
    TX11Watch& operator=(const TX11Watch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

private:
    std::function<void(std::uint32_t)> FOnDestroyed;
    std::function<void(const TX11Press&)> FOnPress;
};
