// Walks over a form's whole tree of controls: tab order, hit testing, clipping and painting.
#include "framework/ControlTree.h"

#include "framework/Controls.h"
#include "framework/Forms.h"

namespace {

// The control's rectangle in form coordinates (a form's is its client area).
TRect FormRect(const TControl& control) {
    if (!control.Parent()) {
        // A control without a parent needs no offset, and a form answers with its client size
        // instead of its Width and Height.
        const auto* form = dynamic_cast<const TCustomForm*>(&control);
        return form ? TRect{0, 0, form->ClientWidth(), form->ClientHeight()} : control.ClientRect();
    }
    return control.ClientToForm(control.ClientRect());
}

void ExcludeWindowedChildren(const TWinControl& parent, TRegion& region) {
    // Direct children are enough: anything deeper is painted only within their rectangles.
    for (const TControl* c : parent.Controls())
        if (c->IsWindowed() && c->Visible()) region.Subtract(FormRect(*c));
}

TRegion Intersection(const TRegion& region, const TRect& with) {
    TRegion r = region;
    r.Intersect(with);
    return r;
}

void AppendTabOrder(const TWinControl& parent, std::vector<TWinControl*>& list) {
    // Nothing is filtered here: hidden, disabled and non-TabStop controls are listed too, and root
    // itself is not. Choosing among them is left to the caller.
    for (TWinControl* c : parent.TabList()) {
        list.push_back(c);
        AppendTabOrder(*c, list);
    }
}

}  // namespace

std::vector<TWinControl*> TabOrderList(const TWinControl& root) {
    std::vector<TWinControl*> list;
    AppendTabOrder(root, list);
    return list;
}

TControl* ControlAt(TWinControl& root, TPoint pos) {
    const auto& controls = root.Controls();
    // Windowed controls lie above the graphic ones, later ones above earlier ones.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        TControl* c = *it;
        if (!c->IsWindowed() || !c->Visible() || !c->BoundsRect().Contains(pos.X, pos.Y)) continue;
        if (!c->Enabled()) return nullptr;
        // The topmost hit decides and siblings below it are not tried. The position moves into the
        // child's coordinates: (15, 25) over a child at (10, 20) becomes (5, 5).
        return ControlAt(static_cast<TWinControl&>(*c), {pos.X - c->Left(), pos.Y - c->Top()});
    }
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        TControl* c = *it;
        // Unlike a disabled windowed control, a disabled graphic one lets the mouse through to
        // whatever lies beneath it.
        if (!c->IsWindowed() && c->Visible() && c->Enabled() && c->BoundsRect().Contains(pos.X, pos.Y)) return c;
    }
    return &root;
}

TRegion DrawableRegion(const TControl& control) {
    const TCustomForm* form = control.Form();
    if (!form) return {};
    TRegion region(FormRect(control));
    // Each ancestor cuts off what sticks out: a control 50 wide at left 80 in a panel 100 wide
    // keeps only its first 20 columns.
    for (const TWinControl* p = control.Parent(); p; p = p->Parent()) region.Intersect(FormRect(*p));
    if (control.IsWindowed()) ExcludeWindowedChildren(static_cast<const TWinControl&>(control), region);
    else if (control.Parent()) ExcludeWindowedChildren(*control.Parent(), region);
    return region;
}

void PaintChildControls(TWinControl& parent, const TRegion& inside) {
    for (int pass = 0; pass < 2; ++pass) {
        const bool windowed = pass == 1;
        for (TControl* c : parent.Controls()) {
            if (!c->Visible() || c->IsWindowed() != windowed) continue;
            TRegion clip = Intersection(inside, FormRect(*c));
            if (clip.IsEmpty()) continue;
            if (!windowed) {
                // Graphic controls are painted first, but windowed siblings are still cut out so
                // that what they already show is not overdrawn.
                ExcludeWindowedChildren(parent, clip);
                if (!clip.IsEmpty()) c->PaintControl(clip);
                continue;
            }
            auto& win = static_cast<TWinControl&>(*c);
            // Two regions are needed: own leaves out the windowed children and serves the
            // control's own painting, while clip still includes them and is what the recursion
            // divides among them.
            TRegion own = clip;
            ExcludeWindowedChildren(win, own);
            if (!own.IsEmpty()) c->PaintControl(own);
            PaintChildControls(win, clip);
        }
    }
}
