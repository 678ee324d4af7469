// Pictures made for one pixel ratio brought to another: whole-pixel enlargement and area-averaging reduction.
#pragma once

#include "framework/Surface.h"

namespace raster {

// Each source pixel becomes a factor × factor block (pixel art keeps its crisp edges). factor >= 1.
TSurface EnlargeWhole(TConstSurfaceView src, int factor);

// Reduces src to width × height (each no larger than the source's) by averaging, for every destination
// pixel, the source area it covers, partly covered source pixels by the part they contribute. Unlike
// dropping rows and columns, no detail vanishes and no edge turns ragged.
TSurface ReduceByArea(TConstSurfaceView src, int width, int height);

}  // namespace raster
