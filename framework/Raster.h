// The raster operations the program calls by name, on our own pixel surfaces.
//
// Every operation takes the destination view and a clip rectangle in destination coordinates;
// nothing is ever written outside the clip or the view, whatever the arguments.
#pragma once

#include "framework/Surface.h"
#include "framework/Types.h"

namespace raster {

// Copies a w × h block from src at (sx, sy) to dst at (x, y). Source pixels outside src are not copied
// (the destination keeps its pixels there). Returns the smallest rectangle holding every pixel that
// changed; empty when the destination already showed the source.
TRect BitBlt(TSurfaceView dst, const TRect& clip, int x, int y, int w, int h, TConstSurfaceView src, int sx, int sy);

// Nearest-neighbour stretch of the source rectangle onto the destination rectangle: destination pixel
// (x, y) takes source pixel (sx + (x - dx) * sw / dw, sy + (y - dy) * sh / dh). Empty or negative sizes
// draw nothing. Source pixels outside src are not copied.
void StretchBlt(TSurfaceView dst, const TRect& clip, const TRect& dstRect, TConstSurfaceView src, const TRect& srcRect);

// Fills r (right and bottom edges excluded).
void FillRect(TSurfaceView dst, const TRect& clip, const TRect& r, TColor color);

// A one-pixel line from (x0, y0) towards (x1, y1), not including the end point (Bresenham).
void Line(TSurfaceView dst, const TRect& clip, int x0, int y0, int x1, int y1, TColor color);

// Sets one pixel if it lies inside the clip and the view.
void SetPixel(TSurfaceView dst, const TRect& clip, int x, int y, TColor color);

}  // namespace raster
