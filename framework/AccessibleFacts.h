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

enum class TAccessibleStateFlag { asFocusable, asFocused, asPressed, asDefault, asDisabled, asInvisible };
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

enum class TAccessibleEvent { aeShown, aeHidden, aeFocus, aeNameChanged, aeDescriptionChanged, aeStateChanged };
using enum TAccessibleEvent;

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
    // Does the child's action. An action may open a modal dialog and run its loop until the dialog
    // closes, so a backend calls this from its own event loop, never while it answers a request.
    virtual void AccessibleAction(int index) = 0;
};
