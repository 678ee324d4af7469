// Parser of the dog's pixel map; strict, so a typo in the drawing fails the build instead of a pixel.
#include "tools/dog_sprites/PixelMap.h"

#include <map>
#include <sstream>

namespace dog_sprites {

// Turns the map's text into one strip of palette indices and head flags. ParsePixelMap takes
// statements from a TReader, gathers legend lines in a map and, at each frame heading, lets
// ReadFrame consume the rows that follow from the same reader. They all share the reader's line
// count, so an error raised in any helper names the line read last. An entry's position in this
// table is the index stored for its pixels, so reordering it changes the output.
const std::array<TNamedColor, 16> kStandardPalette = {{
    {"black", RGB(0, 0, 0)},        {"maroon", RGB(128, 0, 0)},    {"green", RGB(0, 128, 0)},
    {"olive", RGB(128, 128, 0)},    {"navy", RGB(0, 0, 128)},      {"purple", RGB(128, 0, 128)},
    {"teal", RGB(0, 128, 128)},     {"silver", RGB(192, 192, 192)}, {"gray", RGB(128, 128, 128)},
    {"red", RGB(255, 0, 0)},        {"lime", RGB(0, 255, 0)},      {"yellow", RGB(255, 255, 0)},
    {"blue", RGB(0, 0, 255)},       {"fuchsia", RGB(255, 0, 255)}, {"aqua", RGB(0, 255, 255)},
    {"white", RGB(255, 255, 255)},
}};

namespace {

struct TLegendEntry {
    std::uint8_t Index;
    bool Head;
};

class TReader {
public:
    TReader(std::istream& in, std::string sourceName) : FIn(in), FSource(std::move(sourceName)) {}

    // The next line that is not blank or a comment; false at the end of the file.
    bool NextStatement(std::string& line) {
        // A '#' counts only in the first column, and a line of spaces is not blank, so it comes
        // back as a statement.
        while (NextLine(line))
            if (!line.empty() && line[0] != '#') return true;
        return false;
    }

    // Drops one trailing carriage return, so a file with CRLF endings still passes the exact row
    // length check. Frame rows come straight from here, so '#' can be a legend character inside a
    // frame.
    bool NextLine(std::string& line) {
        if (!std::getline(FIn, line)) return false;
        ++FLine;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw EMapError(FSource + ":" + std::to_string(FLine) + ": " + what);
    }

private:
    std::istream& FIn;
    std::string FSource;
    int FLine = 0;
};

std::uint8_t PaletteIndex(const std::string& name, const TReader& reader) {
    for (std::size_t i = 0; i < kStandardPalette.size(); ++i)
        if (name == kStandardPalette[i].Name) return static_cast<std::uint8_t>(i);
    reader.Fail("\"" + name + "\" is not one of the sixteen standard colours");
}

void ReadLegendLine(const std::string& line, std::map<char, TLegendEntry>& legend, const TReader& reader) {
    std::istringstream words(line);
    std::string keyword, symbol, name, flag, extra;
    // Missing words leave their strings empty, which is how an absent flag is told apart; a fifth
    // word lands in extra and is refused.
    words >> keyword >> symbol >> name >> flag >> extra;
    if (symbol.size() != 1 || name.empty() || !extra.empty() || (!flag.empty() && flag != "head"))
        reader.Fail("a legend line reads: colour C NAME [head]");
    if (legend.count(symbol[0])) reader.Fail(std::string("'") + symbol + "' is in the legend twice");
    legend[symbol[0]] = {PaletteIndex(name, reader), flag == "head"};
}

void ReadFrame(int frame, TReader& reader, const std::map<char, TLegendEntry>& legend, TPixelMap& map) {
    std::string row;
    for (int y = 0; y < kFrameSize; ++y) {
        if (!reader.NextLine(row)) reader.Fail("frame " + std::to_string(frame) + " ends after " + std::to_string(y) + " rows");
        if (static_cast<int>(row.size()) != kFrameSize)
            reader.Fail("a row has " + std::to_string(row.size()) + " characters, not " + std::to_string(kFrameSize));
        for (int x = 0; x < kFrameSize; ++x) {
            const auto entry = legend.find(row[x]);
            if (entry == legend.end()) reader.Fail(std::string("'") + row[x] + "' is not in the legend");
            // Frames count from 1: frame 2, row 1, column 0 goes to 1 * 204 + 1 * 34 + 0 = 238.
            const std::size_t at = static_cast<std::size_t>(y) * kStripWidth + (frame - 1) * kFrameSize + x;
            map.Indices[at] = entry->second.Index;
            map.Head[at] = entry->second.Head;
        }
    }
}

}  // namespace

TPixelMap ParsePixelMap(std::istream& in, const std::string& sourceName) {
    TReader reader(in, sourceName);
    TPixelMap map;
    map.Indices.assign(static_cast<std::size_t>(kStripWidth) * kFrameSize, 0);
    map.Head.assign(map.Indices.size(), false);
    std::map<char, TLegendEntry> legend;
    int frames = 0;
    std::string line;
    while (reader.NextStatement(line)) {
        if (line.rfind("colour ", 0) == 0) {
            if (frames > 0) reader.Fail("the legend comes before the frames");
            ReadLegendLine(line, legend, reader);
        } else if (line == "frame " + std::to_string(frames + 1) && frames < kFrameCount) {
            // The count rises before the call, so ReadFrame gets the number just matched. A
            // seventh heading fails the test above, which keeps writes inside the strip.
            ReadFrame(++frames, reader, legend, map);
        } else {
            reader.Fail("expected a legend line or \"frame " + std::to_string(frames + 1) + "\", found \"" + line + "\"");
        }
    }
    // Only too few frames can get here; an empty file reports 0.
    if (frames != kFrameCount)
        reader.Fail("the map has " + std::to_string(frames) + " frames, not " + std::to_string(kFrameCount));
    return map;
}

}  // namespace dog_sprites
