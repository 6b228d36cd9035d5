// The menu window class (WC_MENU): a window that holds a MenuModel, answers
// the MM_* messages about its items and paints itself as a menu bar.
#pragma once

#include "platform/win/menu/menu_model.h"

namespace tavro::win {

// Gives a menu window its items; replaces any it had. Done by WinLoadMenu
// right after the window is created.
void AttachMenuModel(HWND hwndMenu, MenuModel model);

MRESULT EXPENTRY MenuWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace tavro::win
