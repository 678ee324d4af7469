// Whole-pixel metrics of a TrueType face as the classic Windows text renderer gives them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The layouts were made with that renderer, so sizes here follow its rules rather than the smoother
// ones of today's text engines:
//   - an advance is what the font's own hinting instructions make of it at that size, a whole
//     pixel, where the font's grid-fitting table asks for grid-fitting; elsewhere the design advance
//     rounded;
//   - ascent and descent are the extremes of the hinted glyphs of the Central European code page,
//     rounded outward: what a font's vertical device metrics table records for the renderer, worked
//     out here because Liberation Sans carries no such table.
class THintedMetrics {
public:
    struct TGlyph {
        std::uint32_t Index = 0;  // glyph index in the file (0 where the face has none)
        int Advance = 0;          // pixels
    };
    struct TLine {
        int Ascent = 0;   // pixels above the baseline
        int Descent = 0;  // pixels below it
    };

    // Throws std::runtime_error when the file cannot be read as a font.
    explicit THintedMetrics(const std::string& path);
    ~THintedMetrics();
    THintedMetrics(const THintedMetrics&) = delete;
    THintedMetrics& operator=(const THintedMetrics&) = delete;

    // At the size whose em is pixelHeight pixels (1..1000; the caller checks the range). Nothing is
    // cached here: the line costs a few hundred glyph loads, so callers keep what they get.
    TLine Line(int pixelHeight);
    TGlyph Glyph(int pixelHeight, char32_t c);

private:
    struct TFreeType;
    std::unique_ptr<TFreeType> FFreeType;
};
