// Activation (which top-level window is in front and takes the keyboard),
// the focus window inside it, and pointer capture.
#pragma once

#include "pm/types.h"

namespace tavro::win {

// Makes a top-level window the active one (0: none is), with WM_ACTIVATE to
// the old and the new one. When the new one's handling leaves the focus
// outside it, the focus goes to the window itself.
void SetActive(HWND top);
// Moves the focus, with WM_SETFOCUS to the old and the new window; activates
// the new window's top-level window first.
void SetFocusTo(HWND hwnd);
// Called as a window goes away or out of sight: focus, activation and
// capture leave it without messages to it.
void FocusLeaves(HWND hwnd);
void SetCaptureTo(HWND hwnd);

}  // namespace tavro::win
