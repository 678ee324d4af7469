// The one UTF-8 decoder: every text the program handles is stepped through and decoded here, so that
// malformed text meets the same rule everywhere.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace utf8 {

// Byte length of the well-formed code point starting at text[pos]. Malformed text (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate, a value past U+10FFFF) is
// rejected with std::invalid_argument naming the byte offset, rather than guessed at.
inline std::size_t SequenceLength(std::string_view text, std::size_t pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto fail = [&](const char* what) -> std::size_t {
        throw std::invalid_argument("text is not valid UTF-8 at byte " + std::to_string(pos) + ": " + what);
    };
    const unsigned lead = byteAt(pos);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // allowed range of the second byte; excludes overlongs and surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return fail(lead < 0xC0 ? "continuation byte without a lead byte" : "byte that never starts a character");
    }
    if (text.size() - pos < length) return fail("character cut off at the end");
    if (byteAt(pos + 1) < low || byteAt(pos + 1) > high) return fail("bad or overlong sequence");
    for (std::size_t i = 2; i < length; ++i)
        if (byteAt(pos + i) < 0x80 || byteAt(pos + i) > 0xBF) return fail("bad continuation byte");
    return length;
}

// Number of code points in text; throws like SequenceLength on malformed text.
inline std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += SequenceLength(text, pos)) ++count;
    return count;
}

// Bytes taken by the first count code points of text (all of it when it has fewer); throws like
// SequenceLength on malformed text within them.
inline std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (; count > 0 && pos < text.size(); --count) pos += SequenceLength(text, pos);
    return pos;
}

// The code point starting at text[pos]; advances pos past it. Throws like SequenceLength.
inline char32_t Decode(std::string_view text, std::size_t& pos) {
    const std::size_t length = SequenceLength(text, pos);
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3Fu);
    pos += length;
    return c;
}

}  // namespace utf8
