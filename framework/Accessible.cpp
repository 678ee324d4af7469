// The accessible facts of controls and forms, and the reports of their changes to the window.
#include "framework/Accessible.h"

#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/Forms.h"
#include "framework/Utf8Scan.h"

#include <algorithm>

std::string AccessibleText(const std::string& caption, bool prefixes) {
    std::string text;
    text.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '&' && prefixes) {
            // "&&" is one ampersand; a single one only marks the next character.
            if (i + 1 < caption.size() && caption[i + 1] == '&') text += '&', ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\n' && i > 0 && caption[i - 1] == '\r') continue;  // CR LF is one break
            if (!text.empty() && text.back() != ' ') text += ' ';
            continue;
        }
        text += c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string AccessibleShortcut(const std::string& caption) {
    std::size_t i = 0;
    while (i < caption.size()) {
        if (caption[i] != '&') {
            utf8::Decode(caption, i);
            continue;
        }
        if (++i >= caption.size()) return {};
        if (caption[i] == '&') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        utf8::Decode(caption, i);
        std::string key = caption.substr(start, i - start);
        if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
        return "Alt+" + key;
    }
    return {};
}

int IAccessibleSource::AccessibleChildAt(TPoint pos) const {
    if (!AccessibleWindow().Bounds.Contains(pos.X, pos.Y)) return AccessibleNowhere;
    // Later objects lie on top of earlier ones, as they are painted.
    for (int i = AccessibleCount() - 1; i >= 0; --i) {
        const TAccessibleFacts facts = AccessibleChild(i);
        if (!facts.States.Contains(asInvisible) && facts.Bounds.Contains(pos.X, pos.Y)) return i;
    }
    return AccessibleSelf;
}

void TAccessibleObject::AccessibleChanged(TAccessibleEvent event) const {
    TCustomForm* form = AccessibleForm();
    if (!form || !form->Peer()) return;
    // News from a window behind the one the user works in (a modal dialog) is not read out over it;
    // a reader that asks still finds it.
    if (event == aeAnnounce && !form->Active()) return;
    if (form == this) {
        form->Peer()->AccessibleEvent(-1, event);
        return;
    }
    const std::vector<TAccessibleObject*> objects = form->AccessibleObjects();
    const auto found = std::find(objects.begin(), objects.end(), this);
    if (found != objects.end()) form->Peer()->AccessibleEvent(static_cast<int>(found - objects.begin()), event);
}

// ---- Controls -------------------------------------------------------------------------------------

TCustomForm* TControl::AccessibleForm() const { return GetParentForm(this); }

void TControl::SetAccessibleDescription(const std::string& description) {
    if (description == FAccessibleDescription) return;
    FAccessibleDescription = description;
    AccessibleChanged(aeDescriptionChanged);
}

TAccessibleFacts TControl::AccessibleFacts() const {
    TAccessibleFacts facts;
    facts.Role = AccessibleRole;
    facts.Name = AccessibleText(AccessibleName.empty() ? Caption() : AccessibleName);
    facts.Description = FAccessibleDescription;
    if (facts.Role == arPushButton || facts.Role == arLink) {
        facts.Shortcut = AccessibleShortcut(Caption());
        facts.Action = facts.Role == arPushButton ? "press" : "activate";
    }
    facts.Bounds = ClientToForm(ClientRect());
    // Hidden inside a hidden parent is hidden too, as on screen.
    for (const TControl* c = this; c && !dynamic_cast<const TCustomForm*>(c); c = c->Parent())
        if (!c->Visible()) facts.States.Include(asInvisible);
    if (!Enabled()) facts.States.Include(asDisabled);
    if (const auto* windowed = dynamic_cast<const TWinControl*>(this)) {
        if (windowed->TabStop) facts.States.Include(asFocusable);
        if (windowed->Focused()) facts.States.Include(asFocused);
        if (facts.Role == arNative) facts.Native = windowed->NativePeer();
    }
    return facts;
}

// ---- Forms ----------------------------------------------------------------------------------------

namespace {

void CollectAccessible(const TWinControl& parent, std::vector<TAccessibleObject*>& objects) {
    for (TControl* c : parent.Controls()) {
        if (c->AccessibleFacts().Role != arNone) objects.push_back(c);
        if (const auto* windowed = dynamic_cast<const TWinControl*>(c)) CollectAccessible(*windowed, objects);
    }
}

}  // namespace

std::vector<TAccessibleObject*> TCustomForm::AccessibleObjects() const {
    std::vector<TAccessibleObject*> objects;
    CollectAccessible(*this, objects);
    return objects;
}

TAccessibleFacts TCustomForm::AccessibleWindow() const {
    TAccessibleFacts facts;
    facts.Role = FBorderStyle == bsNone ? arWindow : arDialog;
    // A window without a caption goes by the application's title, as on its taskbar entry; the
    // blank some captions start with to keep them off the frame's edge is not read out.
    std::string name = FBorderStyle == bsNone && Application ? Application->Title() : Caption();
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : AccessibleText(name.substr(first));
    facts.Name = name;
    facts.Bounds = {0, 0, FClientWidth, FClientHeight};
    if (!Visible()) facts.States.Include(asInvisible);
    if (!FInputEnabled) facts.States.Include(asDisabled);
    return facts;
}

int TCustomForm::AccessibleCount() const { return static_cast<int>(AccessibleObjects().size()); }

TAccessibleFacts TCustomForm::AccessibleChild(int index) const {
    const std::vector<TAccessibleObject*> objects = AccessibleObjects();
    if (index < 0 || index >= static_cast<int>(objects.size())) return {};
    return objects[static_cast<std::size_t>(index)]->AccessibleFacts();
}

int TCustomForm::AccessibleFocus() const {
    if (!Active() || !FActiveControl) return -1;
    const std::vector<TAccessibleObject*> objects = AccessibleObjects();
    const auto found = std::find(objects.begin(), objects.end(), static_cast<TAccessibleObject*>(FActiveControl));
    return found == objects.end() ? -1 : static_cast<int>(found - objects.begin());
}

void TCustomForm::AccessibleAction(int index) {
    const std::vector<TAccessibleObject*> objects = AccessibleObjects();
    if (index < 0 || index >= static_cast<int>(objects.size())) return;
    TAccessibleObject* object = objects[static_cast<std::size_t>(index)];
    // A reader may ask while the window takes no input (behind a modal dialog): it acts only as
    // the mouse or the keyboard could.
    const TAccessibleFacts facts = object->AccessibleFacts();
    if (!FInputEnabled || facts.Action.empty() || facts.States.Contains(asDisabled) ||
        facts.States.Contains(asInvisible))
        return;
    Guarded([object] { object->AccessibleAction(); });
}
