// Moving, sizing, stacking, showing and activating windows.
#pragma once

#include "pm/win.h"

namespace tavro::win {

// WinSetWindowPos for one SWP record. The window first sees the record in
// WM_ADJUSTWINDOWPOS (a frame turns SWP_MINIMIZE, SWP_MAXIMIZE and
// SWP_RESTORE into a rectangle there); a size change then reaches it as
// WM_SIZE before this returns.
bool SetWindowPosition(SWP& swp);
void ShowWindow(HWND hwnd, bool show);

}  // namespace tavro::win
