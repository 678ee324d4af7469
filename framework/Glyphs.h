// The seam through which the platform rasterises text into our surfaces.
#pragma once

#include "framework/DeviceScale.h"
#include "framework/Surface.h"
#include "framework/Types.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

// A font as the renderer needs it: every attribute a font keeps that changes the pixels (the colour
// comes with each drawing call). PixelHeight is the character (em) height in pixels, as a negative
// Windows font height gives it: points × 96 / 72, rounded. With CellHeight it is the height of the
// whole cell instead (internal leading included), as a positive Windows font height gives it, and the
// renderer picks the largest character height whose line fits in it. Underline and StrikeOut lines
// run under and through the whole line drawn, spaces included.
struct TFontSpec {
    std::string Name = "Arial";
    int PixelHeight = 13;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool CellHeight = false;
    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

// The font at the device size: the layout's font, its height times the pixel ratio. Text is laid out with
// the layout's font and drawn with this one, and a native control showing text takes this one.
inline TFontSpec AtDeviceSize(const TFontSpec& font, const TDeviceScale& scale) {
    if (scale.IsIdentity()) return font;
    TFontSpec device = font;
    device.PixelHeight = std::max(1, static_cast<int>(std::lround(font.PixelHeight * scale.Ratio)));
    return device;
}

struct TTextMetrics {
    int Ascent = 0;   // pixels above the baseline
    int Descent = 0;  // pixels below the baseline
    int Height() const { return Ascent + Descent; }  // one line; text drawing uses the same line height
};

// Text is UTF-8 throughout; every text the program shows is representable in code page 1250.
class IGlyphRenderer {
public:
    virtual ~IGlyphRenderer() = default;
    virtual TTextMetrics Metrics(const TFontSpec& font) = 0;
    // Advance width of one line of text (no line breaks are interpreted).
    virtual int TextWidth(const TFontSpec& font, std::string_view text) = 0;
    // Draws one line of text with its cell's top-left corner at (x, top), in colour, without a
    // background, touching nothing outside clip (destination coordinates).
    virtual void DrawLine(TSurfaceView dst, const TRect& clip, int x, int top, const TFontSpec& font,
                          std::string_view text, TColor color) = 0;
};

// The largest character (em) height whose line fits in a cell of cellHeight pixels, as a font mapper
// picks a size for a positive (cell) height. lineHeight(em) is the height of a line at that em.
template <class LineHeightOf>
int LargestEmInCell(int cellHeight, LineHeightOf lineHeight) {
    int em = std::max(1, cellHeight * 4 / 5);  // a line is somewhat more than an em
    while (em < cellHeight && lineHeight(em + 1) <= cellHeight) ++em;
    while (em > 1 && lineHeight(em) > cellHeight) --em;
    return em;
}
