// Reads the site's resource index and the files it names into the table the application is handed.
#include "platform/web/WebResources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string_view>

namespace {

// In one read of its size, through stdio: C++ streams would bring the whole of their locale machinery into the
// module, and a megabyte of pictures taken a character at a time held up every start.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw EResNotFound("the page did not load " + path);
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) throw EResNotFound("the page's " + path + " cannot be read");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        throw EResNotFound("the page did not load all of " + path);
    return data;
}

// The words of a line, split at white space.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

TWebResourceFiles::TWebResourceFiles(const std::string& dir) {
    const std::vector<std::uint8_t> index = ReadFile(dir + "/index.txt");
    const std::string_view text(reinterpret_cast<const char*>(index.data()), index.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        const std::vector<std::string> words = Words(line);
        if (words.size() != 3)
            throw EResNotFound(dir + "/index.txt: a line must read TYPE NAME FILE: " + std::string(line));
        FData.push_back(ReadFile(dir + "/" + words[2]));
        FStrings.push_back(words[0]);
        FStrings.push_back(words[1]);
    }
    // The strings no longer move: the table can point into them.
    for (std::size_t i = 0; i < FData.size(); ++i)
        FTable.push_back({FStrings[2 * i], FStrings[2 * i + 1], FData[i]});
}
