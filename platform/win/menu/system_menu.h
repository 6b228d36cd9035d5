// The system menu of a frame: Restore, Move, Size, Minimize, Maximize and
// Close, each enabled only where it makes sense for the frame's state.
#pragma once

#include "platform/win/menu/menu_model.h"

namespace tavro::win {

// The menu as a bar of one item whose submenu is the system menu, its items
// enabled or disabled for the frame's state at this moment. Its items post
// WM_SYSCOMMAND (MIS_SYSCOMMAND).
MenuModel SystemMenuFor(HWND frame);

}  // namespace tavro::win
