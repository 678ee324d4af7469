// Whole-pixel metrics of a TrueType face as the classic Windows text renderer gives them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // A glyph as the same hinted outline its advance comes from, in 8-bit coverage. Left and Top
    // place its top-left pixel against the pen on the baseline (Top counts upward).
    struct TBitmap {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
        std::vector<std::uint8_t> Coverage;  // Width × Height, top row first
    };
    // What the line of a size depends on: the font file (its checksum and revision, which any change
    // to it alters, and its glyph count) and the FreeType release whose interpreter hints it.
    struct TIdentity {
        std::uint32_t ChecksumAdjustment = 0;
        std::int32_t Revision = 0;  // 16.16 fixed point
        std::uint32_t GlyphCount = 0;
        int FreeTypeVersion = 0;  // major * 10000 + minor * 100 + patch
        bool operator==(const TIdentity&) const = default;
    };
    // Where the underline and the strike-out lie, in whole pixels.
    struct TRules {
        int Thickness = 1;
        int UnderlineTop = 1;  // rows below the baseline
        int StrikeOutTop = 1;  // rows above the baseline
    };

    // Throws std::runtime_error when the file cannot be read as a font.
    explicit THintedMetrics(const std::string& path);
    ~THintedMetrics();
    THintedMetrics(const THintedMetrics&) = delete;
    THintedMetrics& operator=(const THintedMetrics&) = delete;

    // At the size whose em is pixelHeight pixels (1..1000; the caller checks the range). Nothing is
    // cached here: the line costs a few hundred glyph loads, so callers keep what they get.
    // The glyphs loaded on the way are handed to measured, if given, exactly as Glyph() gives them:
    // the line passes every character of the code page.
    TLine Line(int pixelHeight, const std::function<void(char32_t, const TGlyph&)>& measured = {});
    TGlyph Glyph(int pixelHeight, char32_t c);
    // An empty bitmap for a glyph without ink or one that cannot be loaded.
    TBitmap Bitmap(int pixelHeight, std::uint32_t index);
    // Glyph() and Bitmap() together: from one load of the hinted outline, which costs as much as the
    // rest put together, where the face has no embedded bitmaps (the two loads would find the same
    // outline); from the two loads where it has.
    TGlyph GlyphWithBitmap(int pixelHeight, char32_t c, TBitmap& bitmap);
    TRules Rules(int pixelHeight);

    TIdentity Identity() const;
    std::string FamilyName() const;
    bool Bold() const;
    bool Italic() const;

private:
    TBitmap RenderLoaded();

    struct TFreeType;
    std::unique_ptr<TFreeType> FFreeType;
};
