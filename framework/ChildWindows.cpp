// Windowed controls backed by native child windows of their form's window: making them, keeping
// them placed, and taking back the keys and focus changes they report.
#include "framework/Controls.h"
#include "framework/Forms.h"

void TWinControl::SetParent(TWinControl* parent) {
    if (parent == Parent()) return;
    // A native window belongs to one form's window; it goes when the control leaves that form.
    DestroyNativeWindows();
    TControl::SetParent(parent);
    if (TCustomForm* form = Form(); form && form->Peer()) CreateNativeWindows(*form->Peer());
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    UpdateNativePlacement();
}

void TWinControl::CreateNativeWindows(IWindowPeer& window) {
    if (!FNativePeer) {
        FNativePeer = CreateNativePeer(window, *this);
        if (FNativePeer) {
            FNativePeer->SetFont(Font().Spec(), Font().Color());
            UpdateNativePlacement();
            if (Focused()) FNativePeer->SetFocused(true);
        }
    }
    for (TControl* c : Controls())
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->CreateNativeWindows(window);
}

void TWinControl::DestroyNativeWindows() {
    for (TControl* c : Controls())
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->DestroyNativeWindows();
    FNativePeer.reset();
}

void TWinControl::UpdateNativePlacement() {
    if (FNativePeer) {
        const TCustomForm* form = Form();
        bool shown = true;
        bool enabled = true;
        for (const TControl* c = this; c && c != form; c = c->Parent()) {
            shown = shown && c->Visible();
            enabled = enabled && c->Enabled();
        }
        FNativePeer->SetBounds(ClientToForm(ClientRect()));
        FNativePeer->SetEnabled(enabled);
        FNativePeer->SetVisible(shown);
    }
    for (TControl* c : Controls())
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->UpdateNativePlacement();
}

void TWinControl::CMEnabledChanged(TMessage& message) {
    TControl::CMEnabledChanged(message);
    UpdateNativePlacement();
}

void TWinControl::CMVisibleChanged(TMessage& message) {
    TControl::CMVisibleChanged(message);
    UpdateNativePlacement();
}

void TWinControl::ChildKeyDown(std::uint16_t vk, TShiftState shift) {
    TCustomForm* form = Form();
    if (!form) return;
    // The key came from this control's window, so this control holds the focus whatever the form
    // last heard.
    if (form->ActiveControl() != this && CanFocus()) form->SetActiveControl(this);
    form->Input().PeerKeyDown(vk, shift);
}

void TWinControl::ChildFocused() {
    TCustomForm* form = Form();
    if (form && form->ActiveControl() != this && CanFocus()) form->SetActiveControl(this);
}
