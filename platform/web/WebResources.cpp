// Reads the site's resource index and the files it names into the table the application is handed.
#include "platform/web/WebResources.h"

#include <fstream>
#include <sstream>

namespace {

// In one read of its size: a megabyte of pictures taken a character at a time held up every start.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw EResNotFound("the page did not load " + path);
    const std::streamoff size = in.tellg();
    std::vector<std::uint8_t> data(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        throw EResNotFound("the page did not load all of " + path);
    return data;
}

}  // namespace

TWebResourceFiles::TWebResourceFiles(const std::string& dir) {
    const std::vector<std::uint8_t> index = ReadFile(dir + "/index.txt");
    std::istringstream lines(std::string(index.begin(), index.end()));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string type, name, file, extra;
        if (!(fields >> type >> name >> file) || (fields >> extra))
            throw EResNotFound(dir + "/index.txt: a line must read TYPE NAME FILE: " + line);
        FData.push_back(ReadFile(dir + "/" + file));
        FStrings.push_back(type);
        FStrings.push_back(name);
    }
    // The strings no longer move: the table can point into them.
    for (std::size_t i = 0; i < FData.size(); ++i)
        FTable.push_back({FStrings[2 * i], FStrings[2 * i + 1], FData[i]});
}
