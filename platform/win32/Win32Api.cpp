// Text conversion, key state and error text shared by the Win32 backend.
#include "platform/win32/Win32Api.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace win32 {

// Converts text between the framework's UTF-8 and the UTF-16 of Windows, and puts key states and
// system errors into the framework's terms. A conversion calls the system twice, first to measure
// and then to fill a string of exactly that length. Empty text returns early because the system
// functions treat a length of zero as an error, and lengths beyond INT_MAX are refused because
// they are passed as int.
std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("Text too long for Windows");
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) throw std::invalid_argument("text is not valid UTF-8");
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::wstring WidenForDisplay(std::string_view utf8) {
    // The strict conversion goes first, and only malformed text takes the lenient one below, which
    // omits MB_ERR_INVALID_CHARS.
    try {
        return Widen(utf8);
    } catch (const std::invalid_argument&) {
        const int size = static_cast<int>(std::min<std::size_t>(utf8.size(), INT_MAX));
        const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
        if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
        return wide;
    }
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    if (utf16.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("Text too long for Windows");
    const int size = static_cast<int>(utf16.size());
    // Measured first because the lengths differ: one UTF-16 unit can take up to three bytes. A
    // failed conversion gives an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

TShiftState KeyboardShiftState() {
    TShiftState s = 0;
    // GetKeyState sets the top bit of its SHORT while the key is down, which makes the value
    // negative.
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

std::string LastErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Copied before LocalFree gives back the buffer that the system allocated.
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    // System messages end in a full stop and a line break, which would split the sentence: "Access
    // is denied." becomes "Access is denied (system error 5)".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    if (text.empty()) return "system error " + std::to_string(error);
    return Narrow(text) + " (system error " + std::to_string(error) + ")";
}

}  // namespace win32
