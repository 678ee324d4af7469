// MultiLineTextExtent: the size of a text of several lines, separated by carriage returns, on a canvas.
#pragma once

#include "framework/Graphics.h"
#include "framework/Types.h"

#include <string_view>

// Width of the widest line and height of all lines, in the canvas's current font. A text without a
// carriage return is measured as one line by the canvas itself. A line feed right after a carriage
// return belongs to the break; a break at the very end starts no further line. The canvas and the
// text are left as they are.
TSize MultiLineTextExtent(TCanvas& canvas, std::string_view text);
