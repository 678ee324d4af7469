// The Windows-style drawing calls on canvas handles, mapped onto our raster operations and text layout.
#include "framework/WinGdi.h"

#include "framework/Application.h"
#include "framework/Raster.h"
#include "framework/Resources.h"
#include "framework/Utf8Scan.h"

#include <stdexcept>

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, unsigned rop) {
    if (!dest || !source) return false;
    TDrawTarget d = dest->Target();
    TDrawTarget s = source->SourceFor(d.Scale);
    // A source of another scale (a picture without a variant for this screen) is stretched to fit.
    if (!(s.Scale == d.Scale)) return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
    const TRect dr = d.Scale.ToDevice(Bounds(x + d.Origin.X, y + d.Origin.Y, width, height));
    const TPoint sp = s.Scale.ToDevice(TPoint{sx + s.Origin.X, sy + s.Origin.Y});
    // Only what really changed goes on screen: consecutive smile frames differ around the mouth, and
    // a growing quote only where its text is.
    TRect changed;
    for (const TRect& clip : d.Clip.Rects())
        changed = changed.Union(raster::BitBlt(d.View, d.Scale.ToDevice(clip), dr.Left, dr.Top, dr.Width(), dr.Height(),
                                               s.View, sp.X, sp.Y));
    if (!changed.IsEmpty()) dest->Changed(d.Scale.ToLogicalOuter(changed));
    return true;
}

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                unsigned) {
    if (!dest || !source) return false;
    TDrawTarget d = dest->Target();
    TDrawTarget s = source->SourceFor(d.Scale);
    const TRect logical = Bounds(x + d.Origin.X, y + d.Origin.Y, width, height);
    const TRect dr = d.Scale.ToDevice(logical);
    const TRect sr = s.Scale.ToDevice(Bounds(sx + s.Origin.X, sy + s.Origin.Y, sw, sh));
    for (const TRect& clip : d.Clip.Rects()) raster::StretchBlt(d.View, d.Scale.ToDevice(clip), dr, s.View, sr);
    dest->Changed(logical.Intersect(d.Clip.Bounds()));
    return true;
}

int SetStretchBltMode(HDC dc, int mode) {
    const int previous = dc->StretchBltMode();
    dc->SetStretchBltMode(mode);
    return previous;
}

int DrawTextA(HDC dc, std::string_view text, int count, TRect& rect, unsigned format) {
    if (count >= 0) text = text.substr(0, utf8::PrefixBytes(text, static_cast<std::size_t>(count)));
    TTextTarget target{{}, {}, &dc->Glyphs(), dc->Font().Spec(), dc->Font().Color(), {}};
    // Measuring needs no pixels: a label on a dialog not yet opened does not make its window's.
    if (format & DT_CALCRECT) return DrawFormattedText(target, text, rect, format);
    TDrawTarget t = dc->Target();
    target.Surface = t.View;
    target.Scale = t.Scale;
    TRect onSurface = rect.Offset(t.Origin.X, t.Origin.Y);
    int height = 0;
    for (const TRect& clip : t.Clip.Rects()) {
        target.Clip = clip;
        TRect r = onSurface;
        height = DrawFormattedText(target, text, r, format);
    }
    dc->Changed((format & DT_NOCLIP) ? t.Clip.Bounds() : onSurface.Intersect(t.Clip.Bounds()));
    return height;
}

HBITMAP LoadBitmapA(HINSTANCE, std::string_view name) {
    if (!Application) throw std::logic_error("Bitmaps are loaded from the application's resources: there is no application");
    return std::make_unique<TSurface>(Application->Resources().Bitmap(name));
}
