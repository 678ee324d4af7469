// Forms (top-level windows) and the application object that owns them and runs the event loop.
#pragma once

#include "framework/Controls.h"
#include "framework/Platform.h"
#include "framework/TimerService.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poDefault, poScreenCenter };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

class TCustomForm : public TWinControl, private IWindowSink {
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
    TSurface& Backing() { return FBacking; }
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

protected:
    virtual void Paint();
    void CMDialogKey(TMessage& message) override;

private:
    void HandleNeeded();
    void SelectFirst();
    bool SelectNext(bool forward);
    // IWindowSink
    void PeerPaint(const TRect& region) override;
    void PeerMouseDown(TMouseButton button, TShiftState shift, TPoint pos, bool doubleClick) override;
    void PeerMouseMove(TShiftState shift, TPoint pos) override;
    void PeerMouseUp(TMouseButton button, TShiftState shift, TPoint pos) override;
    void PeerKeyDown(std::uint16_t vk, TShiftState shift) override;
    void PeerKeyUp(std::uint16_t vk, TShiftState shift) override;
    void PeerChar(char32_t ch, bool alt) override;
    void PeerCloseRequest() override;
    TControl* MouseTarget(TPoint pos);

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
    std::unique_ptr<IWindowPeer> FPeer;
    TControl* FCapture = nullptr;
    friend class TControl;
    friend class TWinControl;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

class TApplication : public TComponent {
public:
    // exePath gives the title: the file name without its folder, cut at the first dot, every letter
    // after the first in lower case.
    TApplication(IPlatform& platform, std::string_view exePath);
    ~TApplication() override;

    template <typename T>
    void CreateForm(T*& reference) {
        T* form = Make<T>();
        reference = form;
        AddForm(form);
        form->AfterConstruction();
    }
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    TCustomForm* MainForm() const { return FMainForm; }
    const std::string& Title() const { return FTitle; }
    const TSurface* Icon() const { return FIcon.get(); }

    IPlatform& Platform() { return FPlatform; }
    TTimerService& Timers() { return FTimers; }
    // The default handler for an exception that escapes an event handler: shows it and carries on.
    void HandleException(const std::exception& e);
    TCustomForm* ActiveForm() const { return FActiveForm; }
    void SetActiveForm(TCustomForm* form) { FActiveForm = form; }
    const std::vector<TCustomForm*>& Forms() const { return FForms; }

    static std::string TitleFromExecutable(std::string_view exePath);

private:
    void AddForm(TCustomForm* form);
    IPlatform& FPlatform;
    TTimerService FTimers;
    std::string FTitle;
    std::unique_ptr<TSurface> FIcon;
    TCustomForm* FMainForm = nullptr;
    TCustomForm* FActiveForm = nullptr;
    std::vector<TCustomForm*> FForms;
    bool FTerminated = false;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

// Runs fn and hands an exception to the application's default handler instead of letting it unwind
// through the event loop.
template <typename F>
void Guarded(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        if (Application) Application->HandleException(e);
        else throw;
    }
}
