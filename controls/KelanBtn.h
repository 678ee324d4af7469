// TKelanButton: the program's push button, a black pill drawn from four small bitmaps with a yellow caption.
#pragma once

#include "framework/Controls.h"
#include "framework/Forms.h"

#include <array>
#include <memory>

enum TButtonState : std::uint8_t { bsOff, bsOn };           // released or pressed look
enum TButtonStyle : std::uint8_t { bsOnGray, bsOnWhite };   // bitmaps made for a grey or a white ground

class TKelanButton : public TCustomControl {
public:
    explicit TKelanButton(TComponent* owner);
    ~TKelanButton() override;

    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle value);
    TButtonState Status() const { return FStatus; }
    void SetStatus(TButtonState value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void Click() override;
    TAccessibleFacts AccessibleFacts() const override;
    // What the tests and the paint code inspect.
    bool Tracking() const { return FTracking; }
    bool HasFocusMark() const { return FFocused; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CMTextChanged(TMessage& message) override;
    void CMDialogKey(TMessage& message) override;
    void CMDialogChar(TMessage& message) override;
    void CMFocusChanged(TMessage& message) override;
    void CNCommand(TMessage& message) override;
    void WndProc(TMessage& message) override;

private:
    bool FFocused = false;  // held the focus at the last focus change within the form
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    // Indexed by TButtonState, then TButtonStyle; the button owns its own copies.
    std::array<std::array<std::unique_ptr<TBitmap>, 2>, 2> FBitmaps;
    TButtonState FStatus = bsOff;
    TButtonStyle FStyle = bsOnGray;
    bool FTracking = false;  // a left press that began on the button is being followed
};
