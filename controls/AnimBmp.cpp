// TAnimatedBitmap: stepping through the pictures of a strip and drawing the current one.
#include "controls/AnimBmp.h"

#include "framework/Forms.h"
#include "framework/Raster.h"
#include "framework/WinGdi.h"

#include <algorithm>

TAnimatedBitmap::TAnimatedBitmap(TComponent* owner) : TGraphicControl(owner) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->OnChange = [this] { BitmapChanged(); };
    SetHeight(30);
    SetWidth(30);
    FReversePlay = false;
    FColumns = 1;
    FRows = 1;
    FInterval = 0;
    FActivePicture = 0;
    FTimer = Make<TTimer>();
    FTimer->SetEnabled(false);
    FTimer->OnTimer = [this](TObject* sender) { TimerTick(sender); };
}

TAnimatedBitmap::~TAnimatedBitmap() {
    // The timer goes with the owned components after this body; it must not step a half-destroyed control.
    FTimer->SetEnabled(false);
    FTimer->OnTimer = nullptr;
    FBitmap->OnChange = nullptr;
}

void TAnimatedBitmap::SetActivePicture(std::uint16_t value) {
    CatchUp();
    FActivePicture = value;
    Paint();
}

void TAnimatedBitmap::SetColumns(std::uint16_t value) {
    CatchUp();
    if (value == FColumns) return;
    FColumns = value;
    Invalidate();
}

void TAnimatedBitmap::SetRows(std::uint16_t value) {
    CatchUp();
    if (value == FRows) return;
    FRows = value;
    Invalidate();
}

void TAnimatedBitmap::SetInterval(std::uint16_t value) {
    CatchUp();  // before a restart forgets the skipped steps
    // Setting the running interval again must not restart the count.
    if (value == FInterval) return;
    FInterval = value;
    if (value == 0) {
        FTimer->SetEnabled(false);
    } else {
        FTimer->SetInterval(value);
        FTimer->SetEnabled(true);
    }
}

void TAnimatedBitmap::SetBitmap(const TBitmap& value) {
    CatchUp();
    FBitmap->Assign(value);
}

void TAnimatedBitmap::BitmapChanged() {
    // Only a bitmap exactly the control's size lets the parent skip erasing under it. The control's own
    // size is not watched: resizing it later keeps the flag until the bitmap changes again.
    if (FBitmap->Width() == Width() && FBitmap->Height() == Height()) ControlStyle().Include(csOpaque);
    else ControlStyle().Exclude(csOpaque);
    Invalidate();
}

bool TAnimatedBitmap::HasBitmap() const { return !FBitmap->Empty(); }

void TAnimatedBitmap::CalcPictureRect() {
    FPictureWidth = static_cast<std::uint16_t>(FBitmap->Width() / FColumns);
    FPictureHeight = static_cast<std::uint16_t>(FBitmap->Height() / FRows);
    const std::uint32_t count = std::uint32_t{FColumns} * FRows;
    if (!FReversePlay) {
        // A number past the last picture starts the strip again.
        if (FActivePicture >= count) FActivePicture = 0;
        for (std::uint32_t row = 0; row < FRows; ++row) {
            FPictureTop = static_cast<std::uint16_t>(row * FPictureHeight);
            for (std::uint32_t column = 0; column < FColumns; ++column) {
                FPictureLeft = static_cast<std::uint16_t>(column * FPictureWidth);
                if (row * FColumns + column >= FActivePicture) return;
            }
        }
    } else {
        // Backwards the number is kept: the last picture stays until the count comes down to it.
        for (std::uint32_t row = FRows; row-- > 0;) {
            FPictureTop = static_cast<std::uint16_t>(row * FPictureHeight);
            for (std::uint32_t column = FColumns; column-- > 0;) {
                FPictureLeft = static_cast<std::uint16_t>(column * FPictureWidth);
                if (row * FColumns + column <= FActivePicture) return;
            }
        }
    }
}

void TAnimatedBitmap::TimerTick(TObject*) {
    if (!FReversePlay) {
        ++FActivePicture;
    } else if (FActivePicture == 0) {
        FActivePicture = static_cast<std::uint16_t>(std::uint32_t{FColumns} * FRows - 1);
    } else {
        --FActivePicture;
    }
    Paint();
    if (FormHidden()) FTimer->Park();
}

bool TAnimatedBitmap::FormHidden() const {
    const TCustomForm* form = GetParentForm(this);
    return form && !form->Visible();
}

void TAnimatedBitmap::CatchUp() const {
    // Logically const: the steps had happened already, only their effect is written down late.
    if (FTimer->Parked()) const_cast<TAnimatedBitmap*>(this)->ApplySkippedSteps(FTimer->TakeSkipped());
}

void TAnimatedBitmap::ApplySkippedSteps(std::uint64_t steps) {
    if (steps == 0) return;
    const std::uint32_t count = std::uint32_t{FColumns} * FRows;
    // The paint of each step puts a number past the last picture back to 0 (forwards only), and only
    // when there is a grid of pictures to paint.
    const bool paints = HasBitmap() && FColumns != 0 && FRows != 0;
    if (!FReversePlay) {
        if (paints) {
            std::uint16_t first = static_cast<std::uint16_t>(FActivePicture + 1);
            if (first >= count) first = 0;
            const std::uint64_t cycle = std::min<std::uint64_t>(count, 65536);
            FActivePicture = static_cast<std::uint16_t>((first + (steps - 1) % cycle) % cycle);
        } else {
            FActivePicture = static_cast<std::uint16_t>((FActivePicture + steps) % 65536);
        }
    } else {
        // Down to 0, then from the last picture (as a 16-bit number) down again.
        const std::uint64_t cycle = std::uint64_t{static_cast<std::uint16_t>(count - 1)} + 1;
        if (steps <= FActivePicture) {
            FActivePicture = static_cast<std::uint16_t>(FActivePicture - steps);
        } else {
            FActivePicture = static_cast<std::uint16_t>((cycle - (steps - FActivePicture) % cycle) % cycle);
        }
    }
    if (paints) CalcPictureRect();
}

void TAnimatedBitmap::Paint() {
    // Painted on a form that shows again, the control steps on from where the parked count has come.
    if (FTimer->Parked() && !FormHidden()) ApplySkippedSteps(FTimer->Wake());
    else CatchUp();
    TCanvas& canvas = Canvas();
    // A step of a hidden control still counts (and resets) the picture number but draws nothing.
    const bool shown = Visible();
    if (ComponentState().Contains(csDesigning) && shown) {
        canvas.Pen().Style = psDash;
        canvas.Brush().Style = bsClear;
        canvas.Rectangle(0, 0, Width(), Height());
    }
    if (!HasBitmap()) return;
    // A grid without columns or rows holds no picture: there is nothing to divide the bitmap into.
    if (FColumns == 0 || FRows == 0) return;
    const TRect r = ClientRect();
    SetStretchBltMode(canvas.Handle(), COLORONCOLOR);
    CalcPictureRect();
    if (!shown) return;
    StretchBlt(canvas.Handle(), r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, FBitmap->Canvas().Handle(),
               FPictureLeft, FPictureTop, FPictureWidth, FPictureHeight, SRCCOPY);
}
