// The dialog controls' window classes: buttons (WC_BUTTON), static text,
// group boxes and icons (WC_STATIC) and scroll bars (WC_SCROLLBAR). They
// draw themselves in the classic look with the system font and tell their
// owner what the user did.
#pragma once

#include "pm/types.h"

namespace tavro::win {

void RegisterControlClasses();

// A control that draws only its outline and leaves its inside to the
// window beneath (the group box): its parent must paint under it.
bool LeavesItsInsideToItsParent(HWND control);

// The width a control needs to show its whole text in the system font, in
// pels; 0 for one whose text is not drawn or may break into lines.
int WidthForText(HWND control, HPS hps);

}  // namespace tavro::win
