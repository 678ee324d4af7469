// MultiLineTextExtent: walks the lines of a text and measures each with the canvas.
#include "controls/enhanced.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

TSize MultiLineTextExtent(TCanvas& canvas, std::string_view text) {
    constexpr char CR = '\r';
    constexpr char LF = '\n';
    if (text.find(CR) == std::string_view::npos) return canvas.TextExtent(text);

    // Counted in size_t: a text of more than 65,535 characters or lines must not wrap a counter.
    // Splitting on the byte 13 is safe in UTF-8, where it never occurs inside another character.
    std::size_t lineCount = 0;
    int widest = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(CR, start);
        if (end == std::string_view::npos) end = text.size();
        ++lineCount;
        const int width = canvas.TextWidth(text.substr(start, end - start));
        if (width > widest) widest = width;
        start = end + 1;
        if (start < text.size() && text[start] == LF) ++start;
    }
    const std::int64_t height = static_cast<std::int64_t>(lineCount) * canvas.TextHeight(text);
    if (height > INT32_MAX) throw std::length_error("MultiLineTextExtent: the text is too tall to measure");
    return {widest, static_cast<int>(height)};
}
