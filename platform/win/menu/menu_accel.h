// Menus and accelerator tables as the window core sees them. The menu
// window class and the accelerator tables live in their own files; the frame
// and the queue reach them only through these calls.
#pragma once

#include "pm/types.h"

namespace tavro::win {

// Registers the menu window class (WC_MENU); called by WinInitialize.
void RegisterMenuClass(HAB hab);

// Loads accelerator table `id` of module `hmod` for a frame (FCF_ACCELTABLE)
// and keeps it with the frame until the frame is destroyed.
bool LoadFrameAccelerators(HWND hwndFrame, HMODULE hmod, USHORT id);
void ForgetFrameAccelerators(HWND hwndFrame);
// The frame's WM_TRANSLATEACCEL: when the key message in *pqmsg matches an
// entry of the frame's table, rewrites it into the command (WM_COMMAND, or
// WM_SYSCOMMAND / WM_HELP for such entries, addressed to the frame) and
// returns true.
bool TranslateFrameAccel(HWND hwndFrame, QMSG* pqmsg);

}  // namespace tavro::win
