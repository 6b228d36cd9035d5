// The frame controls' window classes: the title bar (WC_TITLEBAR), the
// system menu button and the minimize/maximize buttons. They are drawn
// simply and send their commands to the frame that owns them.
#pragma once

#include "pm/types.h"

namespace tavro::win {

inline constexpr PCSZ kSysMenuClass = "#SysMenuButton";
inline constexpr PCSZ kMinMaxClass = "#MinMaxButtons";

// The frame a control works for: its owner, else its parent.
HWND ControlFrame(HWND control);

}  // namespace tavro::win
