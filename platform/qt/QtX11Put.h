// Pixels put straight onto a window of the X server Qt is connected to, past Qt's backing store.
#pragma once

#include "framework/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

// A frame through Qt's backing store costs a paint event, a copy into the store's shared memory and,
// because the X server may still be reading that memory from the last frame, a round trip to the
// server before the copy: together about a sixth of the program's CPU while it animates. One
// PutImage request with the pixels in it costs none of these, and the pixels are ours again once it
// returns.
//
// Only for pixels that are the window's whole picture where they land: the server draws them over
// anything, child widgets included, and Qt's backing store does not learn of them (Qt must repaint a
// region before it flushes it again, which is how our windows use it).
class TX11WindowPut {
public:
    // For the X11 window with this id on Qt's X connection, or null when Qt is not on X11 or the
    // window's visual does not show 0xFFRRGGBB words as they are (a true-colour visual with 8 bits
    // per colour, 32 bits per pixel, in the server's byte order, which must be this machine's).
    // One round trip to the server. Requests carry at most requestLimitBytes (0: the server's limit):
    // taller rectangles go in bands of whole rows, and rows too long for one request in pieces.
    static std::unique_ptr<TX11WindowPut> ForWindow(std::uint32_t window, std::size_t requestLimitBytes = 0);
    ~TX11WindowPut();
    TX11WindowPut(const TX11WindowPut&) = delete;
    TX11WindowPut& operator=(const TX11WindowPut&) = delete;

    // Queues pixels' rectangle r (clipped to pixels) for the same place on the window.
    void Put(TConstSurfaceView pixels, const TRect& r);
    // Sends what was queued.
    void Flush();

private:
    TX11WindowPut(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth, std::size_t requestLimitBytes);

    xcb_connection_t* FConnection;
    std::uint32_t FWindow;
    std::uint32_t FGc;  // graphics exposures off: a put onto a covered window asks for no events
    std::uint8_t FDepth;
    std::size_t FRequestLimitBytes;
    std::vector<TPixel> FRows;  // a narrower rectangle's rows gathered next to each other
};
