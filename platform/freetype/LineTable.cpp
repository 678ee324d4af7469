// Looking up a face's line in the table made ahead of time.
#include "platform/freetype/LineTable.h"

std::optional<THintedMetrics::TLine> TabledLine(const THintedMetrics::TIdentity& face, int pixelHeight) {
    for (std::size_t i = 0; i < LineTableFaceCount; ++i) {
        const TLineTableFace& tabled = LineTableFaces[i];
        if (!(tabled.Identity == face)) continue;
        if (pixelHeight < 1 || static_cast<std::size_t>(pixelHeight) > tabled.Count) return std::nullopt;
        return tabled.Lines[pixelHeight - 1];
    }
    return std::nullopt;
}
