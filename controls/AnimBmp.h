// TAnimatedBitmap: plays a grid of equally sized pictures from one bitmap, stretched over the control.
#pragma once

#include "framework/Controls.h"
#include "framework/ExtCtrls.h"

#include <cstdint>
#include <memory>

// Pictures are numbered row by row from 0: picture k lies in row k / Columns, column k % Columns. A
// timer of the control's own steps to the next picture (or the previous one with ReversePlay) every
// Interval milliseconds and draws it at once, straight onto the parent, without waiting for a repaint.
class TAnimatedBitmap : public TGraphicControl {
public:
    explicit TAnimatedBitmap(TComponent* owner);
    ~TAnimatedBitmap() override;

    std::uint16_t ActivePicture() const {
        CatchUp();
        return FActivePicture;
    }
    // Shows picture value at once, also when it is the one on show already.
    void SetActivePicture(std::uint16_t value);
    std::uint16_t Columns() const { return FColumns; }
    void SetColumns(std::uint16_t value);
    std::uint16_t Interval() const { return FInterval; }  // milliseconds between steps; 0 stops them
    void SetInterval(std::uint16_t value);
    // The control keeps a bitmap of its own; assigning one copies its image.
    TBitmap& Bitmap() {
        CatchUp();
        return *FBitmap;
    }
    void SetBitmap(const TBitmap& value);
    // Takes effect from the next step or paint; nothing is redrawn.
    bool ReversePlay() const { return FReversePlay; }
    void SetReversePlay(bool value) {
        CatchUp();
        FReversePlay = value;
    }
    std::uint16_t Rows() const { return FRows; }
    void SetRows(std::uint16_t value);

    void Paint() override;

    // The source rectangle of the picture drawn last, in bitmap pixels.
    TRect PictureRect() const {
        CatchUp();
        return Bounds(FPictureLeft, FPictureTop, FPictureWidth, FPictureHeight);
    }
    const TTimer& Timer() const { return *FTimer; }

private:
    void BitmapChanged();
    bool HasBitmap() const;
    void CalcPictureRect();
    void TimerTick(TObject* Sender);
    // While its form is hidden the control's timer is parked and its steps are applied when anything
    // looks at or changes the control, or when it paints again: the same values as if it had stepped.
    bool FormHidden() const;
    void CatchUp() const;
    void ApplySkippedSteps(std::uint64_t steps);

    TTimer* FTimer = nullptr;  // owned by the control as its component
    std::unique_ptr<TBitmap> FBitmap;
    std::uint16_t FActivePicture = 0;
    std::uint16_t FColumns = 1;
    std::uint16_t FInterval = 0;
    bool FReversePlay = false;
    std::uint16_t FRows = 1;
    std::uint16_t FPictureLeft = 0;
    std::uint16_t FPictureTop = 0;
    std::uint16_t FPictureWidth = 0;
    std::uint16_t FPictureHeight = 0;
};
