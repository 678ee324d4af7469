// Drawing objects: fonts, brushes, pens, canvases, bitmaps and pictures.
#pragma once

#include "framework/DeviceScale.h"
#include "framework/Glyphs.h"
#include "framework/Region.h"
#include "framework/Set.h"
#include "framework/Surface.h"
#include "framework/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
using enum TFontStyle;

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int EASTEUROPE_CHARSET = 238;
// Logical pixels per inch of the screen: the program is laid out at 96.
constexpr int ScreenPixelsPerInch = 96;

// A font. Height is in pixels: negative, the character height; positive, the cell height (internal
// leading included). Size is in points and derived from Height at 96 pixels per inch. Charset takes
// only the sets whose text is drawn the same from Unicode (ANSI, default, East European).
class TFont {
public:
    std::function<void()> OnChange;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Charset() const { return FCharset; }
    void SetCharset(int charset);
    // Takes every attribute of source; fires OnChange once if anything differed.
    void Assign(const TFont& source);

    TFontSpec Spec() const;

private:
    void Changed();
    std::string FName = "Arial";
    int FHeight = -13;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
};

enum TBrushStyle { bsSolid, bsClear };
class TBrush {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

enum TPenStyle { psSolid, psDash, psClear };
class TPen {
public:
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
};

class TCanvas;
using HDC = TCanvas*;

// Where a canvas draws right now: a surface of device pixels, the scale from the surface's logical
// pixels to those, the origin of the canvas's (0, 0) and the clip, both in the surface's logical pixels.
struct TDrawTarget {
    TSurfaceView View;
    TPoint Origin;
    TRegion Clip;
    TDeviceScale Scale;
};

// Copy modes; only source copy is used.
constexpr unsigned cmSrcCopy = 0x00CC0020;
constexpr unsigned SRCCOPY = cmSrcCopy;

class TBitmap;

// A drawing surface with its current font, brush and pen. Coordinates are logical: (0, 0) is the
// top-left corner of whatever the canvas belongs to.
class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont& Font() { return FFont; }
    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    HDC Handle() { return this; }
    unsigned CopyMode = cmSrcCopy;

    // Fills r with the brush (right and bottom edges excluded); a clear brush fills nothing.
    void FillRect(const TRect& r);
    // Outline with the pen and interior with the brush. With a clear pen the filled area is one pixel
    // smaller on the right and bottom than the corners say, as there is no outline to take that pixel.
    void Rectangle(int left, int top, int right, int bottom);
    void MoveTo(int x, int y);
    // A line with the pen from the pen position to (x, y), the end point excluded.
    void LineTo(int x, int y);
    TPoint PenPos() const { return FPenPos; }
    // Copies the whole bitmap with its top-left corner at (x, y).
    void Draw(int x, int y, TBitmap& bitmap);
    // Copies source's rectangle to dest, stretching if the sizes differ.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    void StretchDraw(const TRect& dest, TBitmap& bitmap);
    TSize TextExtent(std::string_view text);
    int TextWidth(std::string_view text);
    // The height of one line in the current font, whatever the characters.
    int TextHeight(std::string_view text);

    int StretchBltMode() const { return FStretchBltMode; }
    void SetStretchBltMode(int mode) { FStretchBltMode = mode; }

    // What it draws on now. Every drawing operation asks afresh.
    virtual TDrawTarget Target() = 0;
    // What it shows when copied onto a target of the given scale: its own pixels, or a variant of
    // the same picture drawn for that scale where it has one.
    virtual TDrawTarget SourceFor(const TDeviceScale& scale) {
        (void)scale;
        return Target();
    }
    // Told after drawing which surface rectangle (logical pixels) changed.
    virtual void Changed(const TRect& surfaceRect) { (void)surfaceRect; }
    // The pixel ratio of what it draws on now.
    TDeviceScale DeviceScale() { return Target().Scale; }

    IGlyphRenderer& Glyphs();

private:
    TFont FFont;
    TBrush FBrush;
    TPen FPen;
    TPoint FPenPos;
    int FStretchBltMode = 1;
};

// Handle of a bitmap: the pixels themselves. An empty bitmap has none.
using HBITMAP = std::unique_ptr<TSurface>;

struct TModule {};
using HINSTANCE = const TModule*;
// The program's own module: where its built-in resources are found.
extern const HINSTANCE HInstance;

// A bitmap in memory with a canvas of its own. Growing it fills the new pixels with the brush colour
// of its canvas. Its size is in logical pixels; its pixels are device pixels at its scale (1 unless
// set), and its canvas maps the one to the other. A bitmap loaded from a resource and not drawn on
// since shows that picture's own variant when copied onto a target of another scale; once it has, it
// lets its own pixels go (on a fine screen they are never shown) and reads them from the resource
// again whenever they are asked for.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    std::function<void()> OnChange;

    int Width() const { return HasPixels() ? FWidth : 0; }
    int Height() const { return HasPixels() ? FHeight : 0; }
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void SetSize(int width, int height);
    bool Empty() const { return Width() == 0 || Height() == 0; }

    const TDeviceScale& Scale() const { return FScale; }
    // Reallocates the pixels at the new scale, all in the brush colour of its canvas (the size stays).
    void SetScale(const TDeviceScale& scale);

    // The pixels, or nullptr for an empty bitmap.
    const TSurface* Handle() const { return Empty() ? nullptr : Pixels(); }
    // Takes over the given pixels at scale 1 (nullptr empties the bitmap).
    void SetHandle(HBITMAP handle);
    void Assign(const TBitmap& source);
    void LoadFromResourceName(HINSTANCE instance, std::string_view name);

    TCanvas& Canvas();
    TSurface* Surface() { return Pixels(); }
    const TSurface* Surface() const { return Pixels(); }
    // Tells OnChange that the pixels were changed from outside the canvas.
    void Modified();

private:
    class TBitmapCanvas;
    void Reallocate(int width, int height, const TDeviceScale& scale);
    bool HasPixels() const { return FSurface || FReleased; }
    // The pixels, read from the resource again if they were let go.
    TSurface* Pixels() const;
    void ReleasePixels();
    // Mutable: pixels let go are still the bitmap's, only not held in memory until they are asked for.
    mutable std::unique_ptr<TSurface> FSurface;
    bool FReleased = false;  // FSurface let go in favour of the resource's variants
    std::unique_ptr<TBitmapCanvas> FCanvas;
    int FWidth = 0;   // logical pixels
    int FHeight = 0;  // logical pixels
    TDeviceScale FScale;
    std::string FResourceName;  // the picture it still shows unchanged, if any
};

// What an image control shows. Only bitmaps are needed here.
class TPicture {
public:
    std::function<void()> OnChange;
    TBitmap& Bitmap() { return FBitmap; }
    int Width() const { return FBitmap.Width(); }
    int Height() const { return FBitmap.Height(); }
    void LoadFromResourceName(std::string_view name);

private:
    TBitmap FBitmap;
};

