// The program's pictures and texts as the page fetched them: files listed in an index, read into one table.
#pragma once

#include "framework/Resources.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The page puts the site's res/ folder into the module's file system before the program starts; index.txt
// there lists "TYPE NAME FILE" a line. Throws EResNotFound naming the file when one is missing or the index
// is malformed: the site is broken, and the program must not start half furnished.
class TWebResourceFiles {
public:
    explicit TWebResourceFiles(const std::string& dir);
    std::span<const TResource> Table() const { return FTable; }

private:
    std::vector<std::string> FStrings;  // types and names the table's views point into
    std::vector<std::vector<std::uint8_t>> FData;
    std::vector<TResource> FTable;
};
