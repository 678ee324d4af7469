// The program's built-in resources for tests, as the Linux program block hands them to the application.
#pragma once

#include "assets/BuiltInResources.h"
#include "framework/Resources.h"

#include <string>
#include <string_view>
#include <vector>

inline const TResources& TestResources() {
    static const TResources resources(EmbeddedResources());
    return resources;
}

// The jokes' lines, as the jokes dialog hands them to its memo: the text broken at its line feeds, the last
// one ending the last line.
inline std::vector<std::string> JokeLines() {
    const std::span<const std::uint8_t> data = TestResources().Load("TEXT", "JOKES");
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (text.ends_with('\n')) text.remove_suffix(1);
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}
