// Fonts, canvases and bitmaps on our own surfaces.
#include "framework/Graphics.h"

#include "framework/Application.h"
#include "framework/Raster.h"
#include "framework/WinGdi.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Points to pixels at the screen's resolution, rounded like MulDiv.
int PointsToPixels(int points) {
    return static_cast<int>(std::lround(static_cast<double>(points) * ScreenPixelsPerInch / 72.0));
}

}  // namespace

const HINSTANCE HInstance = [] {
    static const TModule module;
    return &module;
}();

// ---- TFont ----------------------------------------------------------------------------------------

void TFont::Changed() {
    if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
    if (name == FName) return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

int TFont::Size() const {
    return static_cast<int>(-std::lround(static_cast<double>(FHeight) * 72.0 / ScreenPixelsPerInch));
}

void TFont::SetSize(int points) { SetHeight(-PointsToPixels(points)); }

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TFont::SetCharset(int charset) {
    // Text is Unicode throughout, so a character set selects no glyphs; one that would (symbol, OEM,
    // other scripts' code pages) cannot be honoured and is refused.
    if (charset != ANSI_CHARSET && charset != DEFAULT_CHARSET && charset != EASTEUROPE_CHARSET)
        throw std::invalid_argument("Font character set " + std::to_string(charset) +
                                    " is not supported: text is drawn from Unicode, use DEFAULT_CHARSET");
    if (charset == FCharset) return;
    FCharset = charset;
    Changed();
}

void TFont::Assign(const TFont& source) {
    if (FName == source.FName && FHeight == source.FHeight && FStyle == source.FStyle &&
        FColor == source.FColor && FCharset == source.FCharset)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FCharset = source.FCharset;
    Changed();
}

TFontSpec TFont::Spec() const {
    TFontSpec spec;
    spec.Name = FName;
    spec.PixelHeight = FHeight < 0 ? -FHeight : FHeight;
    spec.CellHeight = FHeight > 0;
    spec.Bold = FStyle.Contains(fsBold);
    spec.Italic = FStyle.Contains(fsItalic);
    spec.Underline = FStyle.Contains(fsUnderline);
    spec.StrikeOut = FStyle.Contains(fsStrikeOut);
    return spec;
}

// ---- TCanvas --------------------------------------------------------------------------------------

TCanvas::TCanvas() = default;

IGlyphRenderer& TCanvas::Glyphs() {
    if (!Application) throw std::logic_error("No application object: text is drawn with the application's glyphs");
    return Application->Glyphs();
}

namespace {

// Fills a rectangle given in the target's logical pixels: every device pixel its edges enclose.
void FillLogical(const TDrawTarget& t, const TRect& logical, TColor color) {
    const TRect device = t.Scale.ToDevice(logical);
    for (const TRect& clip : t.Clip.Rects()) raster::FillRect(t.View, t.Scale.ToDevice(clip), device, color);
}

// A line in logical pixels (end point excluded) on a target of another scale: the pixels a line at
// scale 1 would set, each filled at the device size, so it is as thick as one logical pixel. They are
// found by drawing the line at scale 1 into a scratch mask over the part of the clip it can touch.
void ScaledLine(const TDrawTarget& t, int x0, int y0, int x1, int y1, TColor color) {
    const TRect reach = TRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1}
                            .Intersect(t.Clip.Bounds());
    if (reach.IsEmpty()) return;
    constexpr TColor ink = clWhite;
    TSurface mask(reach.Width(), reach.Height(), clBlack);
    raster::Line(mask.View(), mask.View().Rect(), x0 - reach.Left, y0 - reach.Top, x1 - reach.Left, y1 - reach.Top, ink);
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (ColorOf(mask.At(x, y)) == ink) FillLogical(t, Bounds(reach.Left + x, reach.Top + y, 1, 1), color);
}

}  // namespace

void TCanvas::FillRect(const TRect& r) {
    if (FBrush.Style == bsClear) return;
    TDrawTarget t = Target();
    const TRect dest = r.Offset(t.Origin.X, t.Origin.Y);
    FillLogical(t, dest, FBrush.Color);
    Changed(dest.Intersect(t.Clip.Bounds()));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (FPen.Style == psClear) {
        FillRect({left, top, right - 1, bottom - 1});
        return;
    }
    FillRect({left + 1, top + 1, right - 1, bottom - 1});
    // The outline covers the corners' pixels from left/top to right-1/bottom-1.
    const TPoint saved = FPenPos;
    const int r = right - 1;
    const int b = bottom - 1;
    if (FPen.Style == psDash) {
        TDrawTarget t = Target();
        // Dashes of 6 on, 2 off along the outline, walked clockwise.
        int step = 0;
        auto plot = [&](int x, int y) {
            if (step++ % 8 < 6) FillLogical(t, Bounds(x + t.Origin.X, y + t.Origin.Y, 1, 1), FPen.Color);
        };
        for (int x = left; x < r; ++x) plot(x, top);
        for (int y = top; y < b; ++y) plot(r, y);
        for (int x = r; x > left; --x) plot(x, b);
        for (int y = b; y > top; --y) plot(left, y);
        Changed(TRect{left, top, right, bottom}.Offset(t.Origin.X, t.Origin.Y));
    } else {
        MoveTo(left, top);
        LineTo(r, top);
        LineTo(r, b);
        LineTo(left, b);
        LineTo(left, top);
    }
    FPenPos = saved;
}

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
    if (FPen.Style != psClear) {
        TDrawTarget t = Target();
        const int ox = t.Origin.X;
        const int oy = t.Origin.Y;
        if (t.Scale.IsIdentity())
            for (const TRect& clip : t.Clip.Rects())
                raster::Line(t.View, clip, FPenPos.X + ox, FPenPos.Y + oy, x + ox, y + oy, FPen.Color);
        else
            ScaledLine(t, FPenPos.X + ox, FPenPos.Y + oy, x + ox, y + oy, FPen.Color);
        const TRect touched{std::min(FPenPos.X, x), std::min(FPenPos.Y, y), std::max(FPenPos.X, x) + 1,
                            std::max(FPenPos.Y, y) + 1};
        Changed(touched.Offset(ox, oy).Intersect(t.Clip.Bounds()));
    }
    FPenPos = {x, y};
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    BitBlt(Handle(), x, y, bitmap.Width(), bitmap.Height(), bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    if (dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height())
        BitBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), source.Handle(), sourceRect.Left,
               sourceRect.Top, CopyMode);
    else
        StretchBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), source.Handle(), sourceRect.Left,
                   sourceRect.Top, sourceRect.Width(), sourceRect.Height(), CopyMode);
}

void TCanvas::StretchDraw(const TRect& dest, TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    StretchBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), bitmap.Canvas().Handle(), 0, 0,
               bitmap.Width(), bitmap.Height(), SRCCOPY);
}

TSize TCanvas::TextExtent(std::string_view text) { return {TextWidth(text), TextHeight(text)}; }

int TCanvas::TextWidth(std::string_view text) { return Glyphs().TextWidth(FFont.Spec(), text); }

int TCanvas::TextHeight(std::string_view) { return Glyphs().Metrics(FFont.Spec()).Height(); }

// ---- TBitmap --------------------------------------------------------------------------------------

class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& owner) : FOwner(owner) {}
    TDrawTarget Target() override {
        TDrawTarget t;
        if (TSurface* pixels = FOwner.Pixels()) t.View = pixels->View();
        t.Scale = FOwner.FScale;
        t.Clip = TRegion(TRect{0, 0, FOwner.Width(), FOwner.Height()});
        return t;
    }
    TDrawTarget SourceFor(const TDeviceScale& scale) override {
        if (scale == FOwner.FScale || FOwner.FResourceName.empty() || !Application) return Target();
        // Pictures of the program are drawn for every scale: take the one for the target's.
        const TSurface& variant = Application->Resources().BitmapAt(FOwner.FResourceName, scale);
        // A window shows the picture at one scale: the bitmap's own pixels would only take up memory.
        FOwner.ReleasePixels();
        TDrawTarget t;
        t.View = TSurfaceView{const_cast<TPixel*>(variant.Pixels().data()), variant.Width(), variant.Height(),
                              variant.Width()};
        t.Scale = scale;
        t.Clip = TRegion(TRect{0, 0, FOwner.Width(), FOwner.Height()});
        return t;
    }
    void Changed(const TRect& r) override {
        if (!r.IsEmpty()) FOwner.Modified();
    }

private:
    TBitmap& FOwner;
};

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

TCanvas& TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(*this);
    return *FCanvas;
}

TSurface* TBitmap::Pixels() const {
    if (FReleased && !FSurface) FSurface = LoadBitmapA(HInstance, FResourceName);
    return FSurface.get();
}

void TBitmap::ReleasePixels() {
    // Only pixels that the resource gives back unchanged: loaded from it at scale 1 and not drawn on.
    if (!FSurface || FResourceName.empty() || !FScale.IsIdentity()) return;
    FSurface.reset();
    FReleased = true;
}

void TBitmap::Reallocate(int width, int height, const TDeviceScale& scale) {
    Pixels();  // pixels both sizes share are kept
    FReleased = false;
    const TColor fill = Canvas().Brush().Color;
    if (!FSurface) FSurface = std::make_unique<TSurface>();
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    if (!(scale == FScale)) *FSurface = TSurface();  // nothing of the old pixels fits the new scale
    FScale = scale;
    FSurface->Resize(scale.ToDevice(FWidth), scale.ToDevice(FHeight), fill);
    Modified();
}

void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height()) return;
    Reallocate(width, height, FScale);
}

void TBitmap::SetScale(const TDeviceScale& scale) {
    if (scale == FScale) return;
    Reallocate(Width(), Height(), scale);
}

void TBitmap::SetHandle(HBITMAP handle) {
    FSurface = std::move(handle);
    FReleased = false;
    FScale = {};
    FWidth = FSurface ? FSurface->Width() : 0;
    FHeight = FSurface ? FSurface->Height() : 0;
    Modified();
}

void TBitmap::Assign(const TBitmap& source) {
    const TSurface* pixels = source.Pixels();
    FSurface = pixels ? std::make_unique<TSurface>(*pixels) : nullptr;
    FReleased = false;
    FScale = source.FScale;
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    Modified();
    FResourceName = source.FResourceName;
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, std::string_view name) {
    SetHandle(LoadBitmapA(instance, name));
    FResourceName = name;
}

void TBitmap::Modified() {
    // Changed pixels are no longer the resource's: they must be in memory before the name goes.
    Pixels();
    FReleased = false;
    FResourceName.clear();  // changed: a variant of the picture it was loaded from no longer shows it
    if (OnChange) OnChange();
}

void TPicture::LoadFromResourceName(std::string_view name) {
    FBitmap.LoadFromResourceName(HInstance, name);
    if (OnChange) OnChange();
}
