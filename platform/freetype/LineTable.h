// Ascent and descent of Liberation Sans worked out ahead of time, as a vertical device metrics table
// would carry them: the line of a size costs a few hundred hinted glyphs (bench/README.md), and
// the first text the program measures would otherwise pay for it before the window can show.
#pragma once

#include "platform/freetype/HintedMetrics.h"

#include <cstddef>
#include <optional>

// The lines of one face at em sizes 1..Count, for the font file and FreeType release it names.
struct TLineTableFace {
    THintedMetrics::TIdentity Identity;
    const THintedMetrics::TLine* Lines;
    std::size_t Count;
};

// The table's faces, made by tools/line_table (LineTableData.cpp).
extern const TLineTableFace LineTableFaces[];
extern const std::size_t LineTableFaceCount;

// The tabled line of the face at this em size; nothing when the table was made from another file or
// another FreeType, or does not reach the size: then the line must be worked out.
std::optional<THintedMetrics::TLine> TabledLine(const THintedMetrics::TIdentity& face, int pixelHeight);
