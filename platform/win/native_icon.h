// The program's icon as the icon of each of its native windows (the
// taskbar's and the window manager's): the full-colour pictures of a
// frame's icon where the program has them, else its two-colour icon at its
// own size and at twice that. A window without icon resources of its own
// (a dialog) shows its owner's frame's icon, else the main frame's.
#pragma once

#include "platform/win/window.h"

namespace tavro::win {

void SetNativeIcon(const Window& w);

}  // namespace tavro::win
