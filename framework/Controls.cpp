// Controls: geometry, fonts and colours, mouse rules, messages, focus and painting on the form.
#include "framework/Controls.h"

#include "framework/ControlTree.h"
#include "framework/Forms.h"
#include "framework/Raster.h"
#include "framework/Utf8Scan.h"

#include <algorithm>

// ---- TControlCanvas -------------------------------------------------------------------------------

TDrawTarget TControlCanvas::Target() {
    TDrawTarget t;
    TCustomForm* form = FControl.Form();
    if (!form) return t;
    t.View = form->Backing().View();
    t.Scale = form->DeviceScale();
    t.Origin = FControl.ClientToForm(TPoint{});
    // During a repaint the form has already worked out where this control may draw, so that clip
    // is used as it stands.
    if (FPaintClip) {
        t.Clip = *FPaintClip;
        return t;
    }
    // Drawing outside a repaint, say from an event handler, gets its clip from the tree as it is
    // now, so it cannot spill over windowed controls lying above.
    t.Clip = DrawableRegion(FControl);
    t.Clip.Intersect({0, 0, form->ClientWidth(), form->ClientHeight()});
    return t;
}

void TControlCanvas::Changed(const TRect& surfaceRect) {
    // Drawing done during a repaint is not presented piece by piece; Repaint, for one, presents
    // the whole rectangle once painting is over. Drawing at other times must be shown at once.
    if (FPaintClip || surfaceRect.IsEmpty()) return;
    if (TCustomForm* form = FControl.Form()) form->PresentRect(surfaceRect);
}

// ---- TControl -------------------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {
    FFont.OnChange = [this] {
        // A font changed directly stops following the parent. ParentFontChanged raises the flag
        // around its copy so that taking over the parent's font does not count as such a change.
        if (!FUpdatingFromParent) FParentFont = false;
        Perform(CM_FONTCHANGED, 0, 0);
    };
}

TControl::~TControl() {
    // Besides the child lists, this clears the form's capture and active control if they point
    // here, so no dangling pointer stays behind.
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) {
        // The old place must be invalidated while FParent is still set, because both the form and
        // the position on it are found through the chain of parents.
        Invalidate();
        FParent->RemoveControl(this);
    }
    FParent = parent;
    if (FParent) {
        FParent->InsertControl(this);
        // Font and colour are taken over only after the control is linked in, since both are read
        // through FParent.
        ParentFontChanged();
        ParentColorChanged();
        Invalidate();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    // Invalidate works from the current bounds, so it is called twice: here for the place being
    // left, and again below for the new one.
    Invalidate();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
}

TPoint TControl::ClientToForm(TPoint p) const {
    // The form itself has no parent: its own coordinates are the form's.
    for (const TControl* c = this; c && c->FParent; c = c->FParent) {
        // A control at (10, 5) in a panel at (100, 50) turns its own (0, 0) into (110, 55) on the
        // form.
        p.X += c->FLeft;
        p.Y += c->FTop;
    }
    return p;
}

TRect TControl::ClientToForm(const TRect& r) const {
    const TPoint o = ClientToForm(TPoint{});
    return r.Offset(o.X, o.Y);
}

TPoint TControl::FormToClient(TPoint p) const {
    const TPoint o = ClientToForm(TPoint{});
    return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    // Invalidate ignores hidden controls, so hiding asks for the repaint before the flag drops and
    // showing asks after it rises.
    if (FVisible) Invalidate();
    FVisible = visible;
    if (FVisible) Invalidate();
    Perform(CM_VISIBLECHANGED, visible, 0);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetCaption(const std::string& text) {
    if (text == FText) return;
    FText = text;
    Perform(CM_TEXTCHANGED, 0, 0);
    AccessibleChanged(aeNameChanged);
}

void TControl::SetName(const std::string& name) {
    // While the caption still follows the name, it keeps following it.
    const bool follow = FControlStyle.Contains(csSetCaption) && FText == TComponent::Name();
    // The comparison has to come before this call, which overwrites the old name. If name and
    // caption are both "Button1", renaming changes both; a caption of "OK" stays.
    TComponent::SetName(name);
    if (follow) SetCaption(name);
}

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == FParentFont) return;
    FParentFont = parentFont;
    // Switching on copies the parent's font at once; switching off keeps the current font, because
    // ParentFontChanged then returns early.
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    FUpdatingFromParent = true;
    FFont.Assign(FParent->Font());
    FUpdatingFromParent = false;
}

void TControl::SetColor(TColor color) {
    // Setting a colour ends ParentColor even when the colour is the one already in use, so a later
    // change of parent leaves it alone.
    FParentColor = false;
    if (color == FColor) return;
    FColor = color;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool parentColor) {
    FParentColor = parentColor;
    ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent || FColor == FParent->Color()) return;
    // The field is written directly because SetColor would clear FParentColor and end the
    // following.
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::HandleMouseDown(TMouseButton button, TShiftState shift, TPoint pos, bool doubleClick) {
    // Only the left button captures the mouse.
    if (button == TMouseButton::mbLeft && FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // Without csDoubleClicks the second press falls through and is treated as an ordinary one, so
    // quick pressing gives a click for each press and release.
    if (doubleClick && FControlStyle.Contains(csDoubleClicks)) {
        // The second press of a double click is no click: it never arms csClicked.
        if (button == TMouseButton::mbLeft && FControlStyle.Contains(csClickEvents)) DblClick();
        MouseDown(button, shift | ssDouble, pos.X, pos.Y);
        return;
    }
    // The click is only armed here; HandleMouseUp completes it. Arming comes before MouseDown, so
    // a handler already sees csClicked set.
    if (button == TMouseButton::mbLeft && FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    MouseDown(button, shift, pos.X, pos.Y);
}

void TControl::HandleMouseMove(TShiftState shift, TPoint pos) { MouseMove(shift, pos.X, pos.Y); }

void TControl::HandleMouseUp(TMouseButton button, TShiftState shift, TPoint pos) {
    if (button == TMouseButton::mbLeft) {
        // Capture is given up before Click and MouseUp run, so a handler may take it again, for
        // this control or another, without losing it here.
        if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        if (FControlState.Contains(csClicked)) {
            // Disarming before Click keeps a handler that lets further mouse input in from
            // producing a second click out of the same press.
            FControlState.Exclude(csClicked);
            // With capture the release arrives here even when it happens elsewhere. A press
            // released at x = 90 on a control 80 wide is therefore no click, though MouseUp still
            // runs.
            if (ClientRect().Contains(pos.X, pos.Y)) Click();
        }
    }
    MouseUp(button, shift, pos.X, pos.Y);
}

bool TControl::MouseCapture() const {
    const TCustomForm* form = Form();
    return form && form->FCapture == this;
}

void TControl::SetMouseCapture(bool capture) {
    TCustomForm* form = Form();
    if (!form) return;
    // The capture is a single pointer in the form, so taking it silently replaces the previous
    // holder. Releasing checks the holder first and leaves another control's capture in place.
    if (capture) form->FCapture = this;
    else if (form->FCapture == this) form->FCapture = nullptr;
}

TCustomForm* TControl::Form() const { return GetParentForm(this); }

void TControl::Invalidate() {
    if (!FVisible) return;
    if (TCustomForm* form = Form()) {
        // A form is measured by its client area, not by its own Width and Height as other controls
        // are.
        if (form == this) form->InvalidateRect({0, 0, form->ClientWidth(), form->ClientHeight()});
        else form->InvalidateRect(ClientToForm(ClientRect()));
    }
}

void TControl::Repaint() {
    if (!FVisible) return;
    if (TCustomForm* form = Form()) {
        const TRect r = form == this ? TRect{0, 0, form->ClientWidth(), form->ClientHeight()}
                                     : ClientToForm(ClientRect());
        // The backing surface has to be painted first, since presenting shows what it holds.
        form->PaintRegion(r);
        form->PresentRect(r);
    }
}

std::intptr_t TControl::Perform(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
    // Delivery is synchronous: WndProc has finished when Perform returns. Result starts at 0,
    // which Broadcast reads as not handled, so a handler that takes a message must set something
    // else.
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CM_TEXTCHANGED: CMTextChanged(message); break;
    case CM_FONTCHANGED: CMFontChanged(message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(message); break;
    case CM_COLORCHANGED: CMColorChanged(message); break;
    case CM_DIALOGKEY: CMDialogKey(message); break;
    case CM_DIALOGCHAR: CMDialogChar(message); break;
    case CM_FOCUSCHANGED: CMFocusChanged(message); break;
    case CN_COMMAND: CNCommand(message); break;
    // Unknown messages are ignored and leave Result as it was. A subclass overriding WndProc has
    // to pass on what it does not handle, or the CM methods below are not reached.
    default: break;
    }
}

void TControl::CMTextChanged(TMessage&) {}
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
// No repaint is asked for here because SetVisible has already done it, on the side of the change
// where the control is visible.
void TControl::CMVisibleChanged(TMessage&) {}
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMDialogKey(TMessage&) {}
void TControl::CMDialogChar(TMessage&) {}
void TControl::CMFocusChanged(TMessage&) {}
void TControl::CNCommand(TMessage&) {}

TCustomForm* GetParentForm(const TControl* control) {
    const TControl* top = control;
    while (top && top->Parent()) top = top->Parent();
    // The cast gives nullptr for a null control and for a chain that does not end in a form. It
    // also does so once a form's destruction has reached ~TWinControl, so children being detached
    // there do not call into the half-destroyed form.
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

namespace {

char32_t FoldCase(char32_t c) {
    // Only ASCII, Latin-1 and Latin Extended-A letters are folded; other characters compare
    // exactly.
    if (c >= U'A' && c <= U'Z') return c + 32;
    // In Latin-1 capitals lie 32 below their small letters, as 0xC1 (Á) and 0xE1 (á). 0xD7 is the
    // multiplication sign and has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // Latin Extended-A (the Czech letters with háček and kroužek) pairs capitals on even code points.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    // In this stretch the capitals are on odd code points, as 0x147 (Ň) and 0x148 (ň); the parity
    // flips back at 0x14A and again at 0x179.
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    // The small partner of Ÿ lies back in Latin-1, outside the pairing by neighbours.
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    return c;
}

}  // namespace

bool IsAccel(char32_t ch, const std::string& caption) {
    std::size_t i = 0;
    while (i < caption.size()) {
        if (caption[i] != '&') {
            // Decode is called for its effect on i, which it moves past a whole character, however
            // many bytes that takes.
            utf8::Decode(caption, i);
            continue;
        }
        ++i;
        // An ampersand at the very end marks nothing.
        if (i >= caption.size()) return false;
        if (caption[i] == '&') {  // "&&" shows one ampersand and is no accelerator
            ++i;
            continue;
        }
        // The first single ampersand settles the answer and later ones are not looked at. In "Cut
        // && &Paste" the pair is skipped and both p and P match.
        return FoldCase(utf8::Decode(caption, i)) == FoldCase(ch);
    }
    return false;
}

// ---- TWinControl ----------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Children are detached, not destroyed: their lifetime belongs to their owner. It must happen
    // here, as components this control owns are destroyed later, in ~TComponent, and would
    // otherwise reach back into lists already gone. The loop walks a copy because
    // SetParent(nullptr) erases from FControls.
    for (TControl* c : std::vector<TControl*>(FControls)) c->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    // The tab list is kept apart so that SetTabOrder can rearrange it without disturbing
    // FControls, whose order decides painting and hit testing.
    if (auto* win = dynamic_cast<TWinControl*>(control)) FTabList.push_back(win);
}

void TWinControl::RemoveControl(TControl* control) {
    if (TCustomForm* form = Form()) {
        // The form must let go of the leaving control before it is unlinked, or input would still
        // be sent to it.
        if (form->FCapture == control) form->FCapture = nullptr;
        if (form->ActiveControl() == control) form->SetActiveControl(nullptr);
    }
    std::erase(FControls, control);
    std::erase(FTabList, control);
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->FTabList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    std::erase(list, this);
    // The limit is taken after the control has left the list. With A, B, C, asking for 9 on A
    // clamps to 2 and gives B, C, A.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return FTabList; }

bool TWinControl::HandleAllocated() const {
    const TCustomForm* form = Form();
    return form && form->HasWindow();
}

bool TWinControl::Focused() const {
    const TCustomForm* form = Form();
    // Being the active control is not enough: while the form is inactive nothing on it counts as
    // focused, although ActiveControl is remembered.
    return form && form->HasWindow() && form->Active() && form->ActiveControl() == this;
}

bool TWinControl::CanFocus() const {
    const TCustomForm* form = Form();
    if (!form || !form->Visible() || !form->Enabled()) return false;
    // One hidden or disabled ancestor is enough to refuse the focus. TabStop is not consulted, so
    // a control left out of tabbing can still be focused.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    if (TCustomForm* form = Form()) form->SetActiveControl(this);
}

void TWinControl::Broadcast(TMessage& message) {
    // The copy keeps the loop valid if a handler adds or removes children. Calling WndProc instead
    // of Perform shares one message, so a Result set deep in the tree stops the search at every
    // level above.
    for (TControl* c : std::vector<TControl*>(FControls)) {
        c->WndProc(message);
        if (message.Result != 0) return;
    }
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

// Windowed children broadcast in their turn, so the message goes depth first through the whole
// subtree until one control answers.
void TWinControl::CMDialogKey(TMessage& message) { Broadcast(message); }
void TWinControl::CMDialogChar(TMessage& message) { Broadcast(message); }
void TWinControl::CMFocusChanged(TMessage& message) {
    // Whether the focus is held is asked afresh instead of read from the message, so the native
    // window follows the form's present state.
    if (FNativePeer) FNativePeer->SetFocused(Focused());
    Broadcast(message);
}

void TWinControl::CMFontChanged(TMessage& message) {
    TControl::CMFontChanged(message);
    if (FNativePeer) FNativePeer->SetFont(Font().Spec(), Font().Color());
    // Children with ParentFont copy the new font, which brings windowed ones back here for their
    // own children; a child with its own font ends the spread on its branch.
    for (TControl* c : FControls) c->ParentFontChanged();
}

// ---- Painting controls ----------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(*this) {}

void TGraphicControl::PaintControl(const TRegion& formClip) {
    FCanvas.BeginPaint(formClip);
    Guarded([this] { Paint(); });
    // The clip must be dropped after painting; otherwise later drawing would stay limited to this
    // region and Changed would present nothing.
    FCanvas.EndPaint();
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(*this) {}

void TCustomControl::PaintControl(const TRegion& formClip) {
    // A control that is not csOpaque gets its background filled first, only within the area being
    // repainted. One with csOpaque has to cover that area itself, or old pixels remain.
    if (!ControlStyle().Contains(csOpaque)) {
        if (TCustomForm* form = Form())
            for (const TRect& r : formClip.Rects()) form->EraseBacking(r, r, Color());
    }
    FCanvas.BeginPaint(formClip);
    Guarded([this] { Paint(); });
    FCanvas.EndPaint();
}
