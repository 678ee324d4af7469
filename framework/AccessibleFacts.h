// What assistive technology is told about the objects in a window: roles, names, states, actions.
#pragma once

#include "framework/Set.h"
#include "framework/Types.h"

#include <string>

class IChildPeer;

// arNone leaves an object out of the tree (decoration). arNative stands for a native child window,
// which the toolkit already describes itself.
enum class TAccessibleRole { arNone, arWindow, arDialog, arPushButton, arLink, arStaticText, arImage, arNative };
using enum TAccessibleRole;

// asLive: what the object says changes on its own, and each new message is read out as it comes
// (aeAnnounce) without the focus moving there: a polite live region.
enum class TAccessibleStateFlag { asFocusable, asFocused, asPressed, asDefault, asDisabled, asInvisible, asLive };
using enum TAccessibleStateFlag;
using TAccessibleStates = TSet<TAccessibleStateFlag>;

struct TAccessibleFacts {
    TAccessibleRole Role = arNone;
    std::string Name;         // UTF-8, on one line
    std::string Description;
    std::string Shortcut;     // the accelerator as a reader says it, "Alt+B"; empty for none
    TAccessibleStates States;
    TRect Bounds;             // client coordinates of the window
    std::string Action;       // the one action, "press" or "activate"; empty for none
    IChildPeer* Native = nullptr;  // for arNative: the native child window
};

// aeFocus: the object holds the keyboard focus now (also told again when the window gets the focus
// back). aeAnnounce: a live object's new message, to be read out once, now, whatever has the focus.
enum class TAccessibleEvent {
    aeShown,
    aeHidden,
    aeFocus,
    aeNameChanged,
    aeDescriptionChanged,
    aeStateChanged,
    aeAnnounce
};
using enum TAccessibleEvent;

constexpr int AccessibleSelf = -1;
constexpr int AccessibleNowhere = -2;

// A window's objects as its owner describes them, asked for by the backend whenever a reader wants
// them. The children are the same list, in the same order, for as long as the window exists, so an
// index names one object throughout.
class IAccessibleSource {
public:
    virtual ~IAccessibleSource() = default;
    // The window itself: arWindow or arDialog, with its caption as name.
    virtual TAccessibleFacts AccessibleWindow() const = 0;
    virtual int AccessibleCount() const = 0;
    virtual TAccessibleFacts AccessibleChild(int index) const = 0;
    // The child that holds the keyboard focus, or -1.
    virtual int AccessibleFocus() const = 0;
    // What a reader finds at a client point of the window (a hit test): the topmost visible child
    // there, AccessibleSelf for the window's own ground, AccessibleNowhere outside the window.
    virtual int AccessibleChildAt(TPoint pos) const;
    // Does the child's action. An action may open a modal dialog and run its loop until the dialog
    // closes, so a backend calls this from its own event loop, never while it answers a request.
    virtual void AccessibleAction(int index) = 0;
};
