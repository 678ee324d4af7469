// Forms: the top-level windows of the program.
#pragma once

#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/Platform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poDefault, poScreenCenter };

// Where a poScreenCenter window of this outer size goes: centred on the screen where it fits, and never
// with its top-left corner up or left of the work area.
TPoint CentredOnScreen(const TRect& screen, const TRect& workArea, int width, int height);

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

class TCustomForm : public TWinControl, private IWindowSink, private IAccessibleSource {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style) { FBorderStyle = style; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    bool Scaled = false;  // layouts keep their pixel sizes whatever the screen's resolution

    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientSize(int width, int height);
    // Left, Top, Width and Height of a form are those of its outer frame on the screen.
    void SetBounds(int left, int top, int width, int height) override;

    // The window's icon, from a built-in icon resource.
    void SetIconResource(std::string_view name);
    const TSurface* Icon() const { return FIcon.get(); }

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // Whether the form is the application's active form.
    bool Active() const;
    bool Modal() const { return FModal; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;

    TCanvas& Canvas() { return FCanvas; }
    void Show();
    void Hide();
    // Ends a modal showing with mrCancel, ends the program for the main form, else hides the form.
    void Close();
    TModalResult ShowModal();

    // Called once the form and its components exist (fires OnCreate).
    void AfterConstruction();

    // Layout helpers: a control placed on this form, a non-visual component, and a handler bound to
    // one of the form's methods.
    template <typename T>
    T* AddControl(const char* name, int left, int top, int width, int height) {
        T* control = Make<T>();
        control->SetLoading(true);
        control->SetName(name);
        control->SetBounds(left, top, width, height);
        control->SetParent(this);
        return control;
    }
    template <typename T>
    T* AddComponent(const char* name) {
        T* component = Make<T>();
        component->SetLoading(true);
        component->SetName(name);
        return component;
    }
    template <typename F, typename... A>
    auto Handler(void (F::*method)(A...)) {
        F* self = static_cast<F*>(this);
        return [self, method](A... args) { (self->*method)(args...); };
    }

    // Framework internals: the window behind the form and its picture.
    bool HasWindow() const { return FPeer != nullptr; }
    IWindowPeer* Peer() const { return FPeer.get(); }
    // At the client size in device pixels, made and resized when next used: a dialog never opened
    // costs no pixels.
    TSurface& Backing();
    // How the backing surface's device pixels relate to the form's logical ones: the ratio of the
    // screen its window is on (1 until it has one).
    const TDeviceScale& DeviceScale() const { return FScale; }
    // Fills a logical rectangle of the backing surface with c, nothing outside clip.
    void EraseBacking(const TRect& clip, const TRect& r, TColor c);
    bool HasBacking() const { return !FBacking.IsEmpty(); }
    void InvalidateRect(const TRect& r);
    void PresentRect(const TRect& r);
    // Repaints r now: erase, the form's own painting, then the controls in creation order.
    void PaintRegion(const TRect& r);
    // The control under a client point that takes mouse input there, or the form itself.
    TControl* ControlAtPos(TPoint pos);
    // Takes the visible windowed controls out of region: they lie above the form's own surface, so the
    // form and its graphic controls never draw over them.
    void ExcludeWindowedControls(TRegion& region) const;
    void Activate(bool notify);
    void Deactivate();
    // Input from the window, also used by tests to drive a form exactly as the backend does.
    IWindowSink& Input() { return *this; }
    void SetInputEnabled(bool enabled);
    // The objects the window shows to a screen reader, in reading order (framework/Accessible.cpp). By
    // default the controls that are not left out, in the order of the tree of controls.
    virtual std::vector<TAccessibleObject*> AccessibleObjects() const;

protected:
    virtual void Paint();
    void CMDialogKey(TMessage& message) override;

private:
    void HandleNeeded();
    // The window a modal showing of this form belongs to, given the form active when it was asked for.
    IWindowPeer* ModalOwner(TCustomForm* openedFrom) const;
    void SelectFirst();
    bool SelectNext(bool forward);
    // Tells a reader which control holds the focus, if this is the active form.
    void TellFocus() const;
    // IWindowSink
    void PeerPaint(const TRect& region) override;
    void PeerMouseDown(TMouseButton button, TShiftState shift, TPoint pos, bool doubleClick) override;
    void PeerMouseMove(TShiftState shift, TPoint pos) override;
    void PeerMouseUp(TMouseButton button, TShiftState shift, TPoint pos) override;
    void PeerKeyDown(std::uint16_t vk, TShiftState shift) override;
    void PeerKeyUp(std::uint16_t vk, TShiftState shift) override;
    void PeerChar(char32_t ch, bool alt, bool repeat) override;
    void PeerCloseRequest() override;
    void PeerCaptureLost() override;
    void PeerPlaced(TPoint framePos, const TRect& frameMargins) override;
    void PeerDestroyed() override;
    void PeerFocused() override;
    void PeerScaleChanged(double ratio) override;
    // IAccessibleSource
    TAccessibleFacts AccessibleWindow() const override;
    int AccessibleCount() const override;
    TAccessibleFacts AccessibleChild(int index) const override;
    int AccessibleFocus() const override;
    void AccessibleAction(int index) override;
    TControl* MouseTarget(TPoint pos);
    // Ends whatever the mouse was doing in this window (a press held, a drag): the window is going
    // away or stops taking input.
    void CancelMouseMode();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    int FClientWidth = 0;
    int FClientHeight = 0;
    std::unique_ptr<TSurface> FIcon;
    TModalResult FModalResult = mrNone;
    TWinControl* FActiveControl = nullptr;
    bool FModal = false;
    bool FShownBefore = false;
    bool FInputEnabled = true;
    TControlCanvas FCanvas;
    TSurface FBacking;
    TDeviceScale FScale;
    std::unique_ptr<IWindowPeer> FPeer;
    TControl* FCapture = nullptr;
    TShiftState FButtonsDown = 0;  // mouse buttons pressed in this window and not yet released
    friend class TControl;
    friend class TWinControl;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};
