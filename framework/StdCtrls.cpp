// Image, label and paint box.
#include "framework/StdCtrls.h"

#include "framework/WinGdi.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
    FPicture.OnChange = [this] { Invalidate(); };
}

void TImage::Paint() {
    TBitmap& bitmap = FPicture.Bitmap();
    if (bitmap.Empty()) return;
    // Stretch wins when both flags are set.
    if (Stretch) {
        Canvas().StretchDraw(ClientRect(), bitmap);
    } else if (Center) {
        // A bitmap larger than the control gets a negative offset: 140 wide in a control of 100
        // starts at -20, so the middles still coincide.
        Canvas().Draw((Width() - bitmap.Width()) / 2, (Height() - bitmap.Height()) / 2, bitmap);
    } else {
        Canvas().Draw(0, 0, bitmap);
    }
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    ControlStyle().Include(csOpaque);
    SetBounds(0, 0, 65, 17);
    AccessibleRole = arStaticText;
}

// Transparency has no field of its own; the csOpaque style flag is the only record of it.
void TLabel::SetTransparent(bool transparent) {
    if (transparent == Transparent()) return;
    if (transparent)
        ControlStyle().Exclude(csOpaque);
    else
        ControlStyle().Include(csOpaque);
    Invalidate();
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == FAutoSize) return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == FWordWrap) return;
    FWordWrap = wordWrap;
    // AdjustBounds may return without resizing, yet the lines break differently, hence the
    // separate Invalidate.
    AdjustBounds();
    Invalidate();
}

unsigned TLabel::TextFormat() const {
    unsigned format = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    if (FWordWrap) format |= DT_WORDBREAK;
    if (!ShowAccelChar) format |= DT_NOPREFIX;
    return format;
}

void TLabel::Paint() {
    TCanvas& canvas = Canvas();
    if (!Transparent()) {
        canvas.Brush().Color = Color();
        canvas.Brush().Style = bsSolid;
        canvas.FillRect(ClientRect());
    }
    canvas.Brush().Style = bsClear;
    canvas.Font().Assign(Font());
    // Must follow Assign, which sets the canvas font from the label's own on each paint, so the
    // grey does not carry over once the label is enabled again.
    if (!Enabled()) canvas.Font().SetColor(clGray);
    TRect r = ClientRect();
    DrawTextA(canvas.Handle(), Caption(), -1, r, TextFormat());
}

void TLabel::AdjustBounds() {
    // While loading, sizing is put off; Loaded calls this again afterwards.
    if (!FAutoSize || Loading() || !Form()) return;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    // With word wrap the present width is the limit for breaking lines and only then matters;
    // otherwise the measured text sets the width.
    TRect r{0, 0, FWordWrap ? Width() : 0, 0};
    const std::string& text = Caption().empty() ? std::string(" ") : Caption();
    // DT_CALCRECT measures into r without drawing. The other flags are those Paint uses, so the
    // measured and drawn layouts agree. An empty caption is measured as one space.
    DrawTextA(canvas.Handle(), text, -1, r, TextFormat() | DT_CALCRECT);
    int left = Left();
    // At Left 10 and width 65 the right edge is 75; text 40 wide moves Left to 35, and the edge
    // stays at 75.
    if (FAlignment == taRightJustify) left = Left() + Width() - r.Right;
    SetBounds(left, Top(), r.Right, r.Bottom);
}

void TLabel::CMTextChanged(TMessage&) {
    // New text needs repainting even when AdjustBounds leaves the size alone, as with AutoSize
    // off.
    Invalidate();
    AdjustBounds();
}

void TLabel::CMFontChanged(TMessage& message) {
    TGraphicControl::CMFontChanged(message);
    AdjustBounds();
}

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
    if (OnPaint) OnPaint(this);
}
