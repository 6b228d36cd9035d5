// The keys every frame understands besides its accelerator table: F10 and
// Alt alone for the menu bar, Alt with a bar item's mnemonic, Alt+Space and
// Shift+Esc for the system menu, and the system menu's own keys (Alt+F4
// Close, Alt+F5 Restore, Alt+F7 Move, Alt+F8 Size, Alt+F9 Minimize,
// Alt+F10 Maximize).
#pragma once

#include "pm/types.h"

namespace tavro::win {

// Rewrites a key message for the frame: into WM_SYSCOMMAND to the frame, or
// into the same WM_CHAR addressed to the frame's menu bar, which opens its
// menus. False when the key is none of these.
bool TranslateFrameKeys(HWND frame, QMSG& m);

}  // namespace tavro::win
