// TKelanButton: looks, mouse tracking, dialog keys and accelerators.
#include "controls/KelanBtn.h"

#include "framework/WinGdi.h"

namespace {
// Columns of the button bitmaps: the left cap, the one-pixel slice stretched into the middle band,
// and the right cap with the shadow.
constexpr int LeftCapWidth = 16;
constexpr int SliceColumn = 16;
constexpr int RightCapLeft = 17;
constexpr int RightCapWidth = 20;
constexpr int CapsWidth = 36;  // left cap + right cap
constexpr int ButtonHeight = 41;
}  // namespace

TKelanButton::TKelanButton(TComponent* owner) : TCustomControl(owner) {
    // Clicks are decided by MouseUp alone, so the framework's own click handling is left out.
    ControlStyle() = {csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks, csFixedHeight};
    TabStop = true;
    AccessibleRole = arPushButton;
    SetBounds(Left(), Top(), 91, ButtonHeight);
    FStatus = bsOff;
    FStyle = bsOnGray;
    auto load = [](const char* name) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->LoadFromResourceName(HInstance, name);  // by name: a finer screen takes its own variant
        return bitmap;
    };
    FBitmaps[bsOff][bsOnWhite] = load("BUTTON1A");
    FBitmaps[bsOn][bsOnWhite] = load("BUTTON1B");
    FBitmaps[bsOff][bsOnGray] = load("BUTTON2A");
    FBitmaps[bsOn][bsOnGray] = load("BUTTON2B");
    Canvas().Brush().Style = bsClear;
    Canvas().Pen().Color = clGray;
    Font().SetColor(clYellow);
    Font().SetSize(13);
    Font().SetStyle({fsBold});
    Font().SetName("Arial");
    FFocused = Focused();
}

TKelanButton::~TKelanButton() = default;

void TKelanButton::SetStyle(TButtonStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Invalidate();
}

void TKelanButton::SetStatus(TButtonState value) {
    FTracking = false;
    if (value == FStatus) return;
    FStatus = value;
    Invalidate();
    AccessibleChanged(aeStateChanged);
}

TAccessibleFacts TKelanButton::AccessibleFacts() const {
    TAccessibleFacts facts = TCustomControl::AccessibleFacts();
    if (FStatus == bsOn) facts.States.Include(asPressed);
    if (FDefault) facts.States.Include(asDefault);
    return facts;
}

void TKelanButton::SetDefault(bool value) {
    FDefault = value;
    if (!HandleAllocated()) return;
    // Let every button of the form bring its focus mark up to date.
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<std::intptr_t>(form->ActiveControl()));
}

void TKelanButton::Click() {
    // The form's modal result is set before OnClick runs, so a modal form ends after the handler.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TKelanButton::CNCommand(TMessage& message) {
    if (HiWord(message.WParam) == BN_CLICKED) Click();
}

void TKelanButton::CMDialogKey(TMessage& message) {
    const bool wanted = (message.WParam == VK_RETURN && (FFocused || FDefault)) ||
                        (message.WParam == VK_ESCAPE && FCancel);
    const TShiftState modifiers = KeyDataToShiftState(message.LParam) & (ssShift | ssCtrl | ssAlt);
    if (wanted && modifiers == 0 && CanFocus()) {
        Click();
        message.Result = 1;
    } else {
        TCustomControl::CMDialogKey(message);
    }
}

void TKelanButton::CMDialogChar(TMessage& message) {
    if (IsAccel(static_cast<char32_t>(message.WParam), Caption()) && CanFocus()) {
        Click();
        message.Result = 1;
    } else {
        TCustomControl::CMDialogChar(message);
    }
}

void TKelanButton::CMFocusChanged(TMessage& message) {
    if (Focused() != FFocused) {
        FFocused = !FFocused;
        Invalidate();
    }
    TCustomControl::CMFocusChanged(message);
}

void TKelanButton::CMTextChanged(TMessage&) { Invalidate(); }

void TKelanButton::WndProc(TMessage& message) {
    // The mouse was taken away mid-press: the release will never come here.
    if (message.Msg == WM_CANCELMODE && FTracking) SetStatus(bsOff);
    TCustomControl::WndProc(message);
}

void TKelanButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft) {
        SetStatus(bsOn);  // clears FTracking, so it is set afterwards
        FTracking = true;
    }
    if (!Focused()) SetFocus();
}

void TKelanButton::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (!(shift & ssLeft) || !FTracking) return;
    const bool outside = x < 0 || x > Width() || y < 0 || y > Height();
    // Written directly, not through SetStatus, so that tracking goes on.
    const TButtonState look = outside ? bsOff : bsOn;
    if (FStatus != look) {
        FStatus = look;
        Invalidate();
    }
}

void TKelanButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !FTracking) return;
    SetStatus(bsOff);
    if (x >= 0 && x <= Width() && y >= 0 && y <= Height()) Click();
}

void TKelanButton::Paint() {
    if (Height() != ButtonHeight) SetHeight(ButtonHeight);
    const int w = Width();
    const int h = Height();
    TCanvas& canvas = Canvas();
    HDC source = FBitmaps[FStatus][FStyle]->Canvas().Handle();

    BitBlt(canvas.Handle(), 0, 0, LeftCapWidth, h, source, 0, 0, SRCCOPY);
    int band = w - CapsWidth;
    if (band > 0) StretchBlt(canvas.Handle(), LeftCapWidth, 0, band, h, source, SliceColumn, 0, 1, h, SRCCOPY);
    else band = 0;
    BitBlt(canvas.Handle(), band + LeftCapWidth, 0, RightCapWidth, h, source, RightCapLeft, 0, SRCCOPY);

    canvas.Font().Assign(Font());
    if (!Enabled()) canvas.Font().SetColor(clSilver);
    const std::string& caption = Caption();
    TRect text;
    if (FStatus == bsOff) {
        if (FFocused) {
            canvas.MoveTo(w - 16, 4);
            canvas.LineTo(7, 4);
            canvas.LineTo(7, h - 16);
        }
        text = {0, 0, w - 8, h - 11};
    } else {
        if (FFocused) {
            canvas.MoveTo(w - 11, 9);
            canvas.LineTo(12, 9);
            canvas.LineTo(12, h - 11);
        }
        text = {5, 5, w - 3, h - 6};
    }
    DrawTextA(canvas.Handle(), caption, -1, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}
