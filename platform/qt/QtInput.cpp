// Qt's mouse buttons and keys in the framework's terms, and which key presses are repeats.
#include "platform/qt/QtInput.h"

#include "platform/qt/QtX11.h"

#include <QKeyEvent>

namespace qtinput {

TShiftState ButtonState(Qt::MouseButtons b) {
    TShiftState s = 0;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;
    }
}

std::uint16_t VirtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    // Qt numbers letters and digits by their upper-case ASCII codes, as Windows does.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    return 0;
}

TKeyPressTold KeyPressOf(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool repeat) {
    TKeyPressTold told;
    told.Shift = ModifierState(modifiers);
    // Shift+Tab arrives as its own key, often without the Shift modifier.
    if (key == Qt::Key_Backtab) told.Shift |= ssShift;
    if (repeat) told.Shift |= ssRepeat;
    told.Vk = VirtualKeyOf(key);
    told.Alt = (modifiers & Qt::AltModifier) != 0;
    QString typed = text;
    if (typed.isEmpty() && told.Alt && key >= 0x20 && key <= 0xFF) {
        // With Alt held some keyboards give no text. Qt numbers the keys of Latin-1 characters by the
        // character itself (letters in upper case), which is the key's text.
        const QChar ch(key);
        typed = (told.Shift & ssShift) ? ch.toUpper() : ch.toLower();
    }
    told.Chars = typed.toStdU32String();
    return told;
}

std::optional<TKeyReleaseTold> KeyReleaseOf(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    // Windows repeats only the key-down while a key is held; X11 pairs each repeat with a release.
    if (autoRepeat) return std::nullopt;
    const std::uint16_t vk = VirtualKeyOf(key);
    if (vk == 0) return std::nullopt;
    TShiftState shift = ModifierState(modifiers);
    if (key == Qt::Key_Backtab) shift |= ssShift;
    return TKeyReleaseTold{vk, shift};
}

TMouseTold MouseOf(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, bool doubleClick) {
    TMouseTold told;
    told.Shift = ModifierState(modifiers) | ButtonState(held) | (doubleClick ? ssDouble : 0);
    TMouseButton b;
    if (ButtonOf(button, b)) told.Button = b;
    return told;
}

}  // namespace qtinput

bool TQtKeyRepeats::Press(const QKeyEvent& e) {
    // A time stamp of 0 is an event made up by a program, not the window system's.
    const bool pairedWithRelease = e.timestamp() != 0 && e.key() == FLastReleasedKey && e.timestamp() == FLastReleaseTime;
    const bool alreadyDown = !FDown.insert(e.key()).second;
    return e.isAutoRepeat() || pairedWithRelease || alreadyDown || HeldSinceFocus(e.nativeScanCode());
}

void TQtKeyRepeats::Release(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return;
    FDown.erase(e.key());
    const quint32 keycode = e.nativeScanCode();
    if (keycode / 8 < FHeldAtFocus.size()) FHeldAtFocus[keycode / 8] &= static_cast<std::uint8_t>(~(1u << (keycode % 8)));
    FLastReleasedKey = e.key();
    FLastReleaseTime = e.timestamp();
}

void TQtKeyRepeats::FocusIn() { FHeldAtFocus = KeysDownNow(); }

void TQtKeyRepeats::FocusOut() { FDown.clear(); }

bool TQtKeyRepeats::HeldSinceFocus(quint32 keycode) const {
    return keycode / 8 < FHeldAtFocus.size() && (FHeldAtFocus[keycode / 8] >> (keycode % 8) & 1);
}
