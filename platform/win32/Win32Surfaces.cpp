// Surfaces to the screen with SetDIBitsToDevice and to icons with CreateIconIndirect.
#include "platform/win32/Win32Surfaces.h"

#include <cstring>
#include <stdexcept>
#include <vector>

BITMAPINFO TopDownHeader(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

void PresentSurface(HDC dc, const TSurface& surface, const TRect& region) {
    const TRect r = region.Intersect({0, 0, surface.Width(), surface.Height()});
    if (r.IsEmpty()) return;
    // The DIB handed over starts at the region's first row and is exactly as tall as the region:
    // GDI counts source rows of a top-down DIB from the bottom in some calls and from the top in
    // others, and with the rows trimmed both ways name the same pixels.
    const BITMAPINFO info = TopDownHeader(surface.Width(), r.Height());
    const TPixel* firstRow = surface.Pixels().data() + static_cast<std::size_t>(r.Top) * surface.Width();
    SetDIBitsToDevice(dc, r.Left, r.Top, static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.Left, 0, 0,
                      static_cast<UINT>(r.Height()), firstRow, &info, DIB_RGB_COLORS);
}

HICON IconFromSurface(const TSurface& surface) {
    if (surface.IsEmpty()) return nullptr;
    const int w = surface.Width(), h = surface.Height();
    const BITMAPINFO info = TopDownHeader(w, h);
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!color) throw std::runtime_error("An icon cannot be made: " + win32::LastErrorText());
    // The top byte of every pixel is 0xFF, which a 32-bit icon reads as fully opaque.
    std::memcpy(bits, surface.Pixels().data(), surface.Pixels().size() * sizeof(TPixel));
    // The mask says the same to systems that look at it: all zero bits, nothing transparent.
    const std::vector<std::uint8_t> maskBits(static_cast<std::size_t>((w + 15) / 16 * 2) * h, 0);
    HBITMAP mask = CreateBitmap(w, h, 1, 1, maskBits.data());
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = color;
    icon.hbmMask = mask;
    HICON result = mask ? CreateIconIndirect(&icon) : nullptr;
    const DWORD error = GetLastError();
    DeleteObject(color);
    if (mask) DeleteObject(mask);
    if (!result) throw std::runtime_error("An icon cannot be made: " + win32::LastErrorText(error));
    return result;
}
