// The frame controls' window classes: the title bar (WC_TITLEBAR), the
// system menu button and the minimize/maximize buttons. Each draws itself
// in the classic look (frame_look.h) and sends its commands to the frame
// that owns it.
#pragma once

#include "pm/types.h"

namespace tavro::win {

inline constexpr PCSZ kSysMenuClass = "#SysMenuButton";
inline constexpr PCSZ kMinMaxClass = "#MinMaxButtons";

// The frame a control works for: its owner, else its parent.
HWND ControlFrame(HWND control);

MRESULT EXPENTRY TitleBarProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);    // titlebar.cpp
MRESULT EXPENTRY SysMenuProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);     // sysmenu_button.cpp
MRESULT EXPENTRY MinMaxProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);      // minmax_buttons.cpp

}  // namespace tavro::win
