// Walks over a form's whole tree of controls: tab order, hit testing, clipping and painting.
#pragma once

#include "framework/Region.h"
#include "framework/Types.h"

#include <vector>

class TControl;
class TWinControl;

// The windowed controls under root in tab order, each one followed by those inside it.
std::vector<TWinControl*> TabOrderList(const TWinControl& root);

// The control under pos (client coordinates of root) that takes the mouse there: the innermost
// visible, enabled one, or root itself. nullptr when a disabled windowed control lies there, since a
// disabled window swallows the mouse.
TControl* ControlAt(TWinControl& root, TPoint pos);

// Where control may draw on its form's surface, in form coordinates: inside its own bounds and those
// of every control around it, outside the windowed controls that lie above it (its own windowed
// children if it is windowed, its windowed siblings if it is not).
TRegion DrawableRegion(const TControl& control);

// Paints the controls inside parent, and the controls inside those, within inside (form coordinates):
// at each level the graphic controls in creation order, then the windowed ones, each windowed one
// before its own children.
void PaintChildControls(TWinControl& parent, const TRegion& inside);
