// The standard graphic controls: image, label and paint box.
#pragma once

#include "framework/Controls.h"

#include <string_view>

// Shows a picture at its top-left corner, or stretched over the whole control.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    TPicture& Picture() { return FPicture; }
    bool Stretch = false;
    bool Center = false;
    void Paint() override;

private:
    TPicture FPicture;
};

// Plain text, optionally sized to it; "&" marks an accelerator character as on buttons.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);
    // A transparent label draws only its text: what lies beneath shows through, so it is not opaque.
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool transparent);
    bool ShowAccelChar = true;
    void Paint() override;
    void Loaded() override { AdjustBounds(); }
    // Resizes the label to its text; a right-justified label keeps its right edge.
    void AdjustBounds();

protected:
    void CMTextChanged(TMessage& message) override;
    void CMFontChanged(TMessage& message) override;

private:
    unsigned TextFormat() const;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
};

// An area that draws nothing itself: its OnPaint handler does.
class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner);
    TNotifyEvent OnPaint;
    void Paint() override;
};
