// Our pixel surfaces handed to GDI: blitting a rectangle of one onto a window, and making icons of them.
#pragma once

#include "framework/Surface.h"
#include "platform/win32/Win32Api.h"

// A 32-bit top-down DIB header of that size: our 0xFFRRGGBB words are exactly its blue, green, red,
// unused bytes.
BITMAPINFO TopDownHeader(int width, int height);

// Copies region (surface coordinates, clipped to the surface) to the same place on dc.
void PresentSurface(HDC dc, const TSurface& surface, const TRect& region);

// An icon showing the surface, fully opaque; nullptr for an empty surface. The caller destroys it.
// Throws std::runtime_error when the system cannot make it.
HICON IconFromSurface(const TSurface& surface);
