// Translating Qt's input into the framework's terms, shared by the window peer and the native children.
#pragma once

#include "framework/Types.h"

#include <QEvent>
#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QKeyEvent;

namespace qtinput {

inline TShiftState ModifierState(Qt::KeyboardModifiers m) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    return s;
}

// The events a window or a view that takes no input must swallow (the windows behind a modal dialog).
inline bool IsInputEvent(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The mouse buttons held, as the framework's shift state.
TShiftState ButtonState(Qt::MouseButtons b);

// The framework's button for a Qt one; false for extra buttons, which no Windows message names.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out);

// The Windows virtual key code of a Qt key, or 0 for keys the program never meets.
std::uint16_t VirtualKeyOf(int key);

// What a key press tells the window's sink: a key-down (when Vk is not 0), then each character the key gave,
// control characters and repeats included (the framework decides which of them act).
struct TKeyPressTold {
    std::uint16_t Vk = 0;
    TShiftState Shift = 0;  // with ssRepeat for a press that repeats a key already down
    std::u32string Chars;
    bool Alt = false;  // Alt was held: the characters are accelerators
    bool Repeat() const { return (Shift & ssRepeat) != 0; }  // the key was already down
};
// key, modifiers and text as Qt gives them; repeat: the press repeats a key already down (TQtKeyRepeats).
TKeyPressTold KeyPressOf(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool repeat);

// What a key release tells the sink, or nothing (an auto-repeat's release, a key the program never meets).
struct TKeyReleaseTold {
    std::uint16_t Vk = 0;
    TShiftState Shift = 0;
};
std::optional<TKeyReleaseTold> KeyReleaseOf(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

// What a press, release or move of the mouse tells the sink: which button (none for a move, or for a
// button no Windows message names) and the shift state with the buttons held.
struct TMouseTold {
    std::optional<TMouseButton> Button;
    TShiftState Shift = 0;
};
// doubleClick marks the second press of a double click.
TMouseTold MouseOf(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers,
                   bool doubleClick = false);

}  // namespace qtinput

// Which key presses a window receives are the key's own, and which repeat a key already down: auto-repeat
// (on X11 release-press pairs of one time stamp, which Qt marks only when it finds the press already
// queued behind the release, and on a busy machine it may not be yet), and a key held since before the
// window had the focus, which repeats into it without a press of its own (Enter that closed a dialog above
// it, or held since before the window existed).
class TQtKeyRepeats {
public:
    // True when the press repeats a key already down.
    bool Press(const QKeyEvent& e);
    void Release(const QKeyEvent& e);
    void FocusIn();
    // Keys released elsewhere are never reported here.
    void FocusOut();

private:
    bool HeldSinceFocus(quint32 keycode) const;

    std::set<int> FDown;                  // Qt keys pressed here and not yet released
    std::vector<std::uint8_t> FHeldAtFocus;  // X keycodes down when the focus came, not released since
    int FLastReleasedKey = 0;             // the last key released here, and when (the window system's ms)
    quint64 FLastReleaseTime = 0;
};
