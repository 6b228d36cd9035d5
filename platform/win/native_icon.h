// A frame's icon resource as its native window's icon (the taskbar's and
// the window manager's), at its own size and at twice that.
#pragma once

#include "platform/win/window.h"

namespace tavro::win {

void SetNativeIcon(const Window& frame);

}  // namespace tavro::win
