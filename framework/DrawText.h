// Formatted text: line breaks, alignment, "&" prefixes and clipping, on top of a glyph renderer.
#pragma once

#include "framework/DeviceScale.h"
#include "framework/Glyphs.h"
#include "framework/Surface.h"
#include "framework/Types.h"

#include <string_view>

constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// What the text is drawn with: the target, the clip, the font and colour, and the target's pixel ratio.
// Layout, the clip and every rectangle are in logical pixels, the same at every ratio; the glyphs are
// drawn at the device size (the font's height times the ratio) where the layout maps them.
struct TTextTarget {
    TSurfaceView Surface;
    TRect Clip;
    IGlyphRenderer* Glyphs = nullptr;
    TFontSpec Font;
    TColor Color = clBlack;
    TDeviceScale Scale;
};

// Draws text into rect (destination coordinates) with the given DT_ flags and returns the height of
// the text drawn. Without DT_SINGLELINE every carriage return (and CR LF, or a lone LF) starts a new
// line; DT_VCENTER and DT_BOTTOM act only with DT_SINGLELINE. Without DT_NOPREFIX "&x" underlines x
// and "&&" shows one "&". Output is clipped to rect unless DT_NOCLIP. DT_WORDBREAK breaks lines at
// spaces to fit the rectangle's width. With DT_CALCRECT nothing is drawn and rect is widened or
// heightened to the text's extent.
int DrawFormattedText(const TTextTarget& target, std::string_view text, TRect& rect, unsigned format);
