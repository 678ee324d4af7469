// Forms: their windows, painting, input routing, focus and modal showing.
#include "framework/Forms.h"

#include "framework/ControlTree.h"
#include "framework/KeyPolicy.h"
#include "framework/Raster.h"
#include "framework/Resources.h"

#include <algorithm>
#include <utility>

TPoint CentredOnScreen(const TRect& screen, const TRect& workArea, int width, int height) {
    // A window larger than the screen would go up and left of it, its caption and its top-left controls
    // out of reach: its top-left corner stays on the work area instead, and only its far side is cut off.
    return {std::max(screen.Left + (screen.Width() - width) / 2, workArea.Left),
            std::max(screen.Top + (screen.Height() - height) / 2, workArea.Top)};
}

// ---- TCustomForm ----------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), FCanvas(*this) {
    ControlStyle() = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetVisible(false);
    SetParentFont(false);
    SetColor(clSilver);
}

TCustomForm::~TCustomForm() {
    if (Application && Application->ActiveForm() == this) Application->SetActiveForm(nullptr);
    // The controls go before the window and the backing surface they draw on.
    DestroyComponents();
}

void TCustomForm::AfterConstruction() {
    for (int i = 0; i < ComponentCount(); ++i) {
        Component(i)->SetLoading(false);
        Component(i)->Loaded();
    }
    if (OnCreate) Guarded([this] { OnCreate(this); });
}

void TCustomForm::SetClientSize(int width, int height) {
    FClientWidth = width;
    FClientHeight = height;
    const TRect m = FPeer ? FPeer->FrameMargins() : TRect{};
    SetBoundsQuietly(Left(), Top(), width + m.Left + m.Right, height + m.Top + m.Bottom);
    if (FPeer) FPeer->SetClientSize(width, height);
}

TSurface& TCustomForm::Backing() {
    // Resizing keeps the pixels both sizes share, so following the client size late loses nothing.
    const int width = FScale.ToDevice(FClientWidth);
    const int height = FScale.ToDevice(FClientHeight);
    if (FBacking.Width() != width || FBacking.Height() != height) FBacking.Resize(width, height, Color());
    return FBacking;
}

void TCustomForm::EraseBacking(const TRect& clip, const TRect& r, TColor c) {
    raster::FillRect(Backing().View(), FScale.ToDevice(clip), FScale.ToDevice(r), c);
}

void TCustomForm::PeerScaleChanged(double ratio) {
    if (ratio <= 0 || ratio == FScale.Ratio) return;
    FScale.Ratio = ratio;
    FBacking = TSurface();  // no pixel of the old ratio fits the new one
    InvalidateRect({0, 0, FClientWidth, FClientHeight});
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    const TRect m = FPeer ? FPeer->FrameMargins() : TRect{};
    const bool moved = left != Left() || top != Top();
    SetBoundsQuietly(left, top, Width(), Height());
    if (width != Width() || height != Height())
        SetClientSize(width - m.Left - m.Right, height - m.Top - m.Bottom);
    if (moved && FPeer) {
        // Where windows cannot place themselves, only a drag by hand in progress can move the window:
        // the compositor takes it over. A move from code stays a move request.
        if (!FPeer->CanPlaceItself() && FButtonsDown != 0) FPeer->StartSystemMove();
        else FPeer->MoveTo({left, top});
    }
}

void TCustomForm::SetIconResource(std::string_view name) {
    FIcon = std::make_unique<TSurface>(Application->Resources().Icon(name));
    if (FPeer) FPeer->SetIcon(*FIcon);
}

void TCustomForm::SetModalResult(TModalResult result) {
    FModalResult = result;
    if (FModal && Application) Application->Platform().WakeUp();
}

bool TCustomForm::Active() const { return Application && Application->ActiveForm() == this; }

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl) return;
    TWinControl* previous = FActiveControl;
    FActiveControl = control;
    if (previous && previous->OnExit) Guarded([previous] { previous->OnExit(previous); });
    if (control && control->OnEnter) Guarded([control] { control->OnEnter(control); });
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<std::intptr_t>(control));
    TellFocus();
}

void TCustomForm::TellFocus() const {
    if (Active() && FActiveControl) FActiveControl->AccessibleChanged(aeFocus);
}

void TCustomForm::HandleNeeded() {
    if (FPeer) return;
    TWindowSpec spec;
    spec.Kind = FBorderStyle == bsNone ? TWindowKind::Borderless : TWindowKind::Dialog;
    spec.ClientWidth = FClientWidth;
    spec.ClientHeight = FClientHeight;
    // A window without a caption shows the application's title on its taskbar entry.
    spec.Title = FBorderStyle == bsNone && Application ? Application->Title() : Caption();
    spec.Accessible = this;
    FPeer = Application->Platform().CreateWindow(*this, spec, Backing());
    PeerScaleChanged(FPeer->PixelRatio());
    if (const TSurface* icon = FIcon ? FIcon.get() : Application->Icon()) FPeer->SetIcon(*icon);
    FPeer->SetInputEnabled(FInputEnabled);
    CreateNativeWindows(*FPeer);
}

void TCustomForm::Show() {
    HandleNeeded();
    // Placed by its outer frame, which the window system can tell before it shows the window.
    const TRect m = FPeer->FrameMargins();
    SetBoundsQuietly(Left(), Top(), FClientWidth + m.Left + m.Right, FClientHeight + m.Top + m.Bottom);
    if (!FShownBefore) {
        FShownBefore = true;
        if (FPosition == poScreenCenter) {
            const TPoint at = CentredOnScreen(Application->Platform().ScreenRect(), Application->Platform().WorkArea(),
                                              Width(), Height());
            SetBoundsQuietly(at.X, at.Y, Width(), Height());
        }
    }
    FPeer->MoveTo({Left(), Top()});
    SetVisible(true);  // invalidates the whole client area: the window's first paint comes from there
    FPeer->Show();
    AccessibleChanged(aeShown);
    FPeer->Activate();
    Activate(true);
}

void TCustomForm::Hide() {
    if (!Visible()) return;
    CancelMouseMode();
    SetVisible(false);
    AccessibleChanged(aeHidden);
    if (FPeer) FPeer->Hide();
    if (Active()) Application->SetActiveForm(nullptr);
}

void TCustomForm::Close() {
    if (FModal) SetModalResult(mrCancel);
    else if (Application && Application->MainForm() == this) Application->Terminate();
    else Hide();
}

IWindowPeer* TCustomForm::ModalOwner(TCustomForm* openedFrom) const {
    // The window the dialog was opened from; with none of ours active (the user was in another program),
    // the main window, as a dialog of the program belongs with it.
    TCustomForm* owner = openedFrom ? openedFrom : Application->MainForm();
    if (!owner || owner == this || !owner->Visible()) return nullptr;
    return owner->FPeer.get();
}

TModalResult TCustomForm::ShowModal() {
    if (Visible() || FModal) throw std::logic_error("Cannot make a visible window modal");
    FModalResult = mrNone;
    FModal = true;
    HandleNeeded();
    TCustomForm* previous = Application->ActiveForm();
    FPeer->SetModal(true, ModalOwner(previous));
    std::vector<TCustomForm*> disabled;
    for (TCustomForm* f : Application->Forms())
        if (f != this && f->FInputEnabled) {
            f->SetInputEnabled(false);
            disabled.push_back(f);
        }
    // Whatever happens in the loop, the other windows take input again afterwards.
    struct TRestore {
        std::vector<TCustomForm*>& Forms;
        ~TRestore() {
            for (TCustomForm* f : Forms) f->SetInputEnabled(true);
        }
    } restore{disabled};

    Show();
    Application->Platform().RunLoop([this] { return FModalResult == mrNone && !Application->Terminated(); });
    // The program told to end while the dialog was up: the dialog was not confirmed.
    const TModalResult result = FModalResult == mrNone ? mrCancel : FModalResult;
    Deactivate();
    Hide();
    FModal = false;
    if (FPeer) FPeer->SetModal(false, nullptr);
    // The window below takes the focus back without being activated anew; a reader hears where.
    if (previous && previous->Visible()) {
        Application->SetActiveForm(previous);
        if (previous->FPeer) previous->FPeer->Activate();
        previous->TellFocus();
    }
    return result;
}

void TCustomForm::SetInputEnabled(bool enabled) {
    FInputEnabled = enabled;
    if (!enabled) CancelMouseMode();
    if (FPeer) FPeer->SetInputEnabled(enabled);
}

void TCustomForm::Activate(bool notify) {
    if (Active()) return;
    Application->SetActiveForm(this);
    if (FActiveControl) {
        Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<std::intptr_t>(FActiveControl));
        TellFocus();
    } else {
        SelectFirst();
    }
    if (notify && OnActivate) Guarded([this] { OnActivate(this); });
}

void TCustomForm::Deactivate() {
    if (Active()) Application->SetActiveForm(nullptr);
    if (OnDeactivate) Guarded([this] { OnDeactivate(this); });
}

void TCustomForm::SelectFirst() {
    for (TWinControl* c : TabOrderList(*this))
        if (c->TabStop && c->CanFocus()) {
            SetActiveControl(c);
            return;
        }
}

bool TCustomForm::SelectNext(bool forward) {
    std::vector<TWinControl*> list;
    for (TWinControl* c : TabOrderList(*this))
        if (c->TabStop && c->CanFocus()) list.push_back(c);
    if (list.empty()) return false;
    auto at = std::find(list.begin(), list.end(), FActiveControl);
    std::size_t i = at == list.end() ? (forward ? list.size() - 1 : 0) : static_cast<std::size_t>(at - list.begin());
    i = forward ? (i + 1) % list.size() : (i + list.size() - 1) % list.size();
    SetActiveControl(list[i]);
    return true;
}

void TCustomForm::CMDialogKey(TMessage& message) {
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    if (!(shift & ssAlt)) {
        switch (message.WParam) {
        case VK_TAB:
            if (!(shift & ssCtrl)) {
                SelectNext(!(shift & ssShift));
                message.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            SelectNext(message.WParam == VK_RIGHT || message.WParam == VK_DOWN);
            message.Result = 1;
            return;
        default: break;
        }
    }
    TWinControl::CMDialogKey(message);
}

// ---- Painting ------------------------------------------------------------------------------------

void TCustomForm::InvalidateRect(const TRect& r) {
    const TRect area = r.Intersect({0, 0, FClientWidth, FClientHeight});
    if (FPeer && !area.IsEmpty()) FPeer->Invalidate(area);
}

void TCustomForm::PresentRect(const TRect& r) {
    const TRect area = r.Intersect({0, 0, FClientWidth, FClientHeight});
    if (FPeer && Visible() && !area.IsEmpty()) FPeer->Present(area);
}

void TCustomForm::ExcludeWindowedControls(TRegion& region) const {
    for (TControl* c : Controls())
        if (c->IsWindowed() && c->Visible()) region.Subtract(c->BoundsRect());
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

void TCustomForm::PaintRegion(const TRect& r) {
    const TRect area = r.Intersect({0, 0, FClientWidth, FClientHeight});
    if (area.IsEmpty()) return;
    // The form's own surface: everything not covered by a windowed or an opaque control.
    TRegion own(area);
    ExcludeWindowedControls(own);
    for (TControl* c : Controls())
        if (c->Visible() && c->ControlStyle().Contains(csOpaque)) own.Subtract(c->BoundsRect());
    // A repaint that only concerns windowed controls (a button) is theirs alone, as with child windows.
    if (!own.IsEmpty()) {
        for (const TRect& rect : own.Rects()) EraseBacking(rect, rect, Color());
        FCanvas.BeginPaint(own);
        Guarded([this] { Paint(); });
        FCanvas.EndPaint();
    }

    PaintChildControls(*this, TRegion(area));
}

void TCustomForm::PeerPaint(const TRect& region) { PaintRegion(region); }

// ---- Input ---------------------------------------------------------------------------------------

TControl* TCustomForm::ControlAtPos(TPoint pos) { return ControlAt(*this, pos); }

void TCustomForm::PeerCaptureLost() { CancelMouseMode(); }

void TCustomForm::CancelMouseMode() {
    FButtonsDown = 0;
    // The holder of the capture is told, so that nothing stays drawn pressed or half dragged.
    if (TControl* holder = std::exchange(FCapture, nullptr)) holder->Perform(WM_CANCELMODE, 0, 0);
}

TControl* TCustomForm::MouseTarget(TPoint pos) {
    if (FCapture) return FCapture;
    // Without a capture, a pointer outside the client area belongs to some other window.
    if (pos.X < 0 || pos.Y < 0 || pos.X >= FClientWidth || pos.Y >= FClientHeight) return nullptr;
    return ControlAtPos(pos);
}

namespace {
TShiftState ButtonFlag(TMouseButton button) {
    return button == TMouseButton::mbLeft ? ssLeft : button == TMouseButton::mbRight ? ssRight : ssMiddle;
}
}  // namespace

void TCustomForm::PeerMouseDown(TMouseButton button, TShiftState shift, TPoint pos, bool doubleClick) {
    if (!FInputEnabled) return;
    FButtonsDown |= ButtonFlag(button);
    TControl* target = MouseTarget(pos);
    // The toolkit judges a double click by time and distance alone; both presses must also have gone
    // to the same control (and so to the same window).
    const bool sameTarget = Application->NotePress(target);
    if (doubleClick && !sameTarget) {
        doubleClick = false;
        shift &= ~ssDouble;
    }
    if (target) Guarded([&] { target->HandleMouseDown(button, shift, target->FormToClient(pos), doubleClick); });
}

void TCustomForm::PeerMouseMove(TShiftState shift, TPoint pos) {
    if (!FInputEnabled) return;
    if (TControl* target = MouseTarget(pos)) Guarded([&] { target->HandleMouseMove(shift, target->FormToClient(pos)); });
}

void TCustomForm::PeerMouseUp(TMouseButton button, TShiftState shift, TPoint pos) {
    if (!FInputEnabled) return;
    FButtonsDown &= ~ButtonFlag(button);
    if (TControl* target = MouseTarget(pos))
        Guarded([&] { target->HandleMouseUp(button, shift, target->FormToClient(pos)); });
}

void TCustomForm::PeerKeyDown(std::uint16_t vk, TShiftState shift) {
    if (!FInputEnabled) return;
    Guarded([&] {
        TWinControl* focus = FActiveControl;
        unsigned mask = 0;
        if (vk == VK_TAB) mask = DLGC_WANTTAB;
        else if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) mask = DLGC_WANTARROWS;
        else if (vk == VK_RETURN || vk == VK_ESCAPE) mask = DLGC_WANTALLKEYS;
        if (!KeyDownActs(vk, shift)) return;
        shift &= static_cast<TShiftState>(~ssRepeat);
        // A dialog key the focused control does not want goes to the form, which offers it around.
        if (mask && !(focus && (focus->DialogCode() & mask)) && Perform(CM_DIALOGKEY, vk, shift) != 0) return;
        std::uint16_t key = vk;
        if (focus) focus->KeyDown(key, shift);
        else KeyDown(key, shift);
    });
}

void TCustomForm::PeerKeyUp(std::uint16_t vk, TShiftState shift) {
    if (!FInputEnabled) return;
    Guarded([&] {
        std::uint16_t key = vk;
        if (FActiveControl) FActiveControl->KeyUp(key, shift);
        else KeyUp(key, shift);
    });
}

void TCustomForm::PeerChar(char32_t ch, bool alt, bool repeat) {
    if (!FInputEnabled || !CharacterActs(ch, repeat)) return;
    Guarded([&] {
        TWinControl* focus = FActiveControl;
        const bool focusTakesChars = focus && (focus->DialogCode() & DLGC_WANTCHARS);
        // An accelerator: with Alt, or a plain character the focused control would not take.
        if ((alt || !focusTakesChars) && Perform(CM_DIALOGCHAR, static_cast<std::intptr_t>(ch), alt ? ssAlt : 0) != 0)
            return;
        char32_t key = ch;
        if (focus) focus->KeyPress(key);
        else KeyPress(key);
    });
}

void TCustomForm::PeerCloseRequest() {
    Guarded([this] { Close(); });
}

void TCustomForm::PeerPlaced(TPoint framePos, const TRect& frameMargins) {
    SetBoundsQuietly(framePos.X, framePos.Y, FClientWidth + frameMargins.Left + frameMargins.Right,
                     FClientHeight + frameMargins.Top + frameMargins.Bottom);
}

// The window system reports the window itself as focused when it gives it the focus (at its showing,
// back from another program or a dialog): a reader is told again which control inside has it.
void TCustomForm::PeerFocused() { TellFocus(); }

void TCustomForm::PeerDestroyed() {
    CancelMouseMode();
    // The dead window goes now, its native children first (they must not outlive it); showing the
    // form again makes a new one with new children.
    DestroyNativeWindows();
    FPeer.reset();
    Guarded([this] { Close(); });
    // A form that stays (a modal one until its loop ends) is no longer on screen.
    if (!FModal && Visible()) Hide();
}
