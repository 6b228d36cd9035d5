// The desktop ending the program (signals, the device's Terminate) and
// native close requests: the main client hears WM_SAVEAPPLICATION and then
// WM_CLOSE, both through the queue.
#pragma once

#include "pm/types.h"

namespace tavro::win {

void DesktopEnding();
// The window manager asked to close this top-level window.
void CloseRequested(HWND top);

}  // namespace tavro::win
