// The Windows-style drawing calls the controls make on canvas handles: block copies, stretching,
// formatted text and bitmap resources.
#pragma once

#include "framework/DrawText.h"
#include "framework/Graphics.h"

#include <string_view>

// Stretch modes; only COLORONCOLOR (drop or repeat whole rows and columns) is implemented, the others
// are accepted and behave the same way.
enum TStretchMode { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, unsigned rop);
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                unsigned rop);
// Returns the previous mode.
int SetStretchBltMode(HDC dc, int mode);
// Draws text in the canvas's font and font colour, laid out as DrawFormattedText does. count is a
// number of characters (not bytes): the first count characters are drawn, a negative count or one past
// the end draws the whole text. Returns the height of the text.
int DrawTextA(HDC dc, std::string_view text, int count, TRect& rect, unsigned format);
// Loads a built-in bitmap resource. Throws EResNotFound when it is missing or unreadable.
HBITMAP LoadBitmapA(HINSTANCE instance, std::string_view name);
