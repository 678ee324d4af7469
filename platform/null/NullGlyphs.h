// A built-in "box font" for headless tests: fixed, simple metrics and one filled box per character.
#pragma once

#include "framework/Glyphs.h"

// The rules, chosen so tests can work out every pixel by hand. With E the character height:
//   Ascent  = E × 0.8, rounded to the nearest pixel;
//   Descent = E − Ascent + 2 from 10 pixels up, + 1 below (room for an underline), so the internal
//   leading is 2 pixels, or 1 below 10;
//   E is PixelHeight, or with CellHeight the largest E whose cell (Ascent + Descent) fits in it, at
//   least 1;
//   every code point advances max(1, E / 2) pixels, one more when Bold;
//   a space (U+0020) leaves no ink; any other character is a filled box one pixel narrower than its
//   advance, from the row below the cell's top down to, but not including, the baseline row
//   (top + Ascent). The baseline row stays empty, so an underline at baseline + 1 stands apart;
//   Underline fills the row baseline + 1 (the cell's last row where the cell is shorter) and
//   StrikeOut the row top + (Ascent + 1) / 2, each over the whole advance of the line.
// The font name and Italic are ignored. PixelHeight must lie in 1..32767; anything else throws
// std::invalid_argument, as does text that is not valid UTF-8.
class TNullGlyphRenderer : public IGlyphRenderer {
public:
    static constexpr int MaxPixelHeight = 32767;

    TTextMetrics Metrics(const TFontSpec& font) override;
    int TextWidth(const TFontSpec& font, std::string_view text) override;
    void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font, std::string_view text,
                  TColor color) override;

    // Pixels one code point moves the pen.
    static int Advance(const TFontSpec& font);
    // The character height E the rules above work with.
    static int CharacterHeight(const TFontSpec& font);
};
