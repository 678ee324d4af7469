// The one place that says which reported keys and characters act, for every backend alike.
#include "framework/KeyPolicy.h"

bool IsTypedCharacter(char32_t ch) {
    // The C0 and C1 control ranges and DEL; beyond them every code point is text, the astral planes included.
    return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0);
}

bool CharacterActs(char32_t ch, bool repeat) { return !repeat && IsTypedCharacter(ch); }

bool KeyDownActs(std::uint16_t vk, TShiftState shift) {
    return !(shift & ssRepeat) || (vk != VK_RETURN && vk != VK_ESCAPE);
}
