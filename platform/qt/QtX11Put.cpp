/*
 * Copies rectangles of a pixel surface into an X window with PutImage requests on Qt's own
 * connection. ForWindow is the gate: it yields an object only where the window's visual takes the
 * pixel words unconverted, and it settles the depth and request limit that Put relies on when it
 * splits an area. Put may leave its requests in xcb's buffer, so a caller ends a batch with Flush.
 * Each object holds one graphics context on the server from construction to destruction.
 */
#include "platform/qt/QtX11Put.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// PutImage's fixed part, with the longer length field of a big request.
constexpr std::size_t PutImageHeaderBytes = 28;

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The depth of visual when it shows our pixel words as they are, or 0.
std::uint8_t DepthShowingOurPixels(const xcb_setup_t* setup, xcb_visualid_t visual) {
    constexpr auto ourOrder = std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    // The server reads image data in its own byte order, so a mismatch would put the colour
    // channels in the wrong bytes.
    if (setup->image_byte_order != ourOrder) return 0;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
            for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem; xcb_visualtype_next(&type)) {
                const xcb_visualtype_t& v = *type.data;
                if (v.visual_id != visual) continue;
                const std::uint8_t d = depth.data->depth;
                // The word 0x00FF8000 must come out as red 255, green 128, blue 0.
                const bool ours = v._class == XCB_VISUAL_CLASS_TRUE_COLOR && v.red_mask == 0xFF0000u &&
                                  v.green_mask == 0x00FF00u && v.blue_mask == 0x0000FFu && (d == 24 || d == 32);
                return ours ? d : 0;
            }
    return 0;
}

// Depth alone does not fix the storage size: a server may pack depth 24 into three bytes. Put
// sends rows of whole TPixel words without padding, which fits only 32 bits per pixel.
bool ThirtyTwoBitsPerPixel(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) return f.data->bits_per_pixel == 32;
    return false;
}

}  // namespace

std::unique_ptr<TX11WindowPut> TX11WindowPut::ForWindow(std::uint32_t window, std::size_t requestLimitBytes) {
    xcb_connection_t* c = QtConnection();
    if (!c || window == 0) return nullptr;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes) return nullptr;  // no such window (any more)
    const xcb_visualid_t visual = attributes->visual;
    std::free(attributes);
    const xcb_setup_t* setup = xcb_get_setup(c);
    const std::uint8_t depth = DepthShowingOurPixels(setup, visual);
    if (depth == 0 || !ThirtyTwoBitsPerPixel(setup, depth)) return nullptr;
    // The server's limit is counted in four-byte units: 65535 units are 262140 bytes.
    const std::size_t serverLimit = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    // A caller can lower the limit but not raise it above the server's; 0 takes the server's own.
    const std::size_t limit = requestLimitBytes == 0 ? serverLimit : std::min(requestLimitBytes, serverLimit);
    // A request must hold at least one pixel.
    if (limit < PutImageHeaderBytes + sizeof(TPixel)) return nullptr;
    return std::unique_ptr<TX11WindowPut>(new TX11WindowPut(c, window, depth, limit));
}

TX11WindowPut::TX11WindowPut(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth,
                             std::size_t requestLimitBytes)
    : FConnection(connection), FWindow(window), FGc(xcb_generate_id(connection)), FDepth(depth),
      FRequestLimitBytes(requestLimitBytes) {
    const std::uint32_t noExposures[] = {0};
    xcb_create_gc(FConnection, FGc, FWindow, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
}

// QtConnection gives null once the application object is gone, so the comparison then fails and
// FConnection is not used.
TX11WindowPut::~TX11WindowPut() {
    // Once Qt has closed its connection, the server has freed the graphics context with it.
    if (QtConnection() == FConnection) xcb_free_gc(FConnection, FGc);
}

// With four-byte pixels and a limit of 1228 bytes, 1200 are left for data: a 100 by 50 area goes
// as bands of 3 rows, 17 requests with 2 rows in the last. With a limit of 228, a row is cut into
// two pieces of 50 pixels, one row per request.
void TX11WindowPut::Put(TConstSurfaceView pixels, const TRect& r) {
    // Surface and window share coordinates, so clipping to the surface keeps the reads below
    // inside its memory.
    const TRect area = r.Intersect(pixels.Rect());
    if (area.IsEmpty()) return;
    const std::size_t dataLimit = FRequestLimitBytes - PutImageHeaderBytes;
    // Whole rows where they fit in a request, else each row in pieces.
    const int pieceWidth = static_cast<int>(std::min<std::size_t>(area.Width(), dataLimit / sizeof(TPixel)));
    const std::size_t pieceRowBytes = static_cast<std::size_t>(pieceWidth) * sizeof(TPixel);
    // At least 1, because pieceWidth was cut to fit dataLimit; a zero here would keep the loop
    // from advancing.
    const int bandHeight = static_cast<int>(std::min<std::size_t>(area.Height(), dataLimit / pieceRowBytes));
    for (int top = area.Top; top < area.Bottom; top += bandHeight) {
        const int rows = std::min(bandHeight, area.Bottom - top);
        for (int left = area.Left; left < area.Right; left += pieceWidth) {
            const int width = std::min(pieceWidth, area.Right - left);
            const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(TPixel);
            const TPixel* data = pixels.Row(top) + left;
            // Rows that do not follow each other in memory are gathered first.
            if (width != pixels.Stride && rows > 1) {
                // FRows is kept between calls, so its storage is reused; the next piece overwrites
                // it.
                FRows.resize(static_cast<std::size_t>(width) * rows);
                for (int y = 0; y < rows; ++y)
                    std::memcpy(FRows.data() + static_cast<std::size_t>(y) * width, pixels.Row(top + y) + left, rowBytes);
                data = FRows.data();
            }
            // The request holds the pixels once it returns (copied, or already written to the server).
            xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, FGc, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                          0, FDepth, static_cast<std::uint32_t>(rowBytes * rows), reinterpret_cast<const std::uint8_t*>(data));
        }
    }
}

void TX11WindowPut::Flush() { xcb_flush(FConnection); }
