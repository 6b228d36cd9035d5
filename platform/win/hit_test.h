// Which window is under a point.
#pragma once

#include "platform/base/geometry.h"
#include "pm/types.h"

namespace tavro::win {

// The deepest showing window below `hwnd` (or hwnd itself) that contains
// `pos`, given in hwnd's coordinates; `inWindow` gets the point in the found
// window's coordinates. A minimized frame takes the input of its whole icon.
HWND DeepestWindowAt(HWND hwnd, Point pos, Point& inWindow);
// The showing child directly below `hwnd` that contains `pos`, or 0.
HWND ChildAt(HWND hwnd, Point pos);

}  // namespace tavro::win
