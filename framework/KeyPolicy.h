// Which of the keys and characters a window system reports act on the program, decided here once for every
// backend: the backends report what they are given, with the facts (held or fresh), and decide nothing.
#pragma once

#include "framework/Types.h"

#include <cstdint>

// Text, as opposed to a key that comes with a character: Enter, Tab, Escape, Backspace, Delete and Ctrl with a
// letter arrive as control characters on some window systems, and none of them types.
bool IsTypedCharacter(char32_t ch);

// Whether a character acts (is typed, or presses the control whose accelerator it is). repeat: the key that
// made it was already down, by auto-repeat or held since before the window had the focus. A held key types
// once: a held accelerator must not press its button again.
bool CharacterActs(char32_t ch, bool repeat);

// Whether a key press acts. shift holds ssRepeat for a key that was already down. Enter and Escape act on their
// own press only: held, Enter would press the next window's default button as soon as this one closes (the
// portrait window's, after a dialog's). Tab, the arrows and the rest go on while held.
bool KeyDownActs(std::uint16_t vk, TShiftState shift);
