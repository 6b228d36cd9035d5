// What the window core offers the platform's other layers (graphics, task
// list, menus, frame controls). The program never sees this.
#pragma once

#include <string>

#include "pm/types.h"
#include "platform/base/geometry.h"
#include "platform/device/device.h"

namespace tavro::win {

// Where a window's pels are: the backing image of the native window that
// holds it, the window's lower-left corner in that image, its size, and the
// part of it that may be drawn (the window's visible area, further reduced to
// the update region while it is being painted), in window coordinates.
struct DrawTarget {
  device::NativeId native = 0;
  device::PixelBuffer buffer;
  Point origin;  // window (0, 0) in buffer coordinates (PM convention)
  Size size;
  Region clip;
};

bool IsValidWindow(HWND hwnd);
// False when the window is invalid, hidden, below the object window, or has
// no pels (zero size): drawing then goes nowhere and is not an error.
bool QueryDrawTarget(HWND hwnd, DrawTarget& target);
// Marks pels of a native window's backing image as changed; presented after
// the current message is dispatched or before the queue blocks.
void AddDamage(device::NativeId native, const Rect& bufferRect);
// The native window that shows this window (its top-level ancestor's), 0 if none.
device::NativeId NativeOf(HWND hwnd);
// The window's position relative to its parent.
Rect WindowRect(HWND hwnd);

}  // namespace tavro::win
