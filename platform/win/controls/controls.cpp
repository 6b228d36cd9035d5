/*
 * Enters the three control classes, each with its window procedure and the window-word bytes it
 * needs, in the desktop's class table, and answers from a window's class and style whether it is a
 * group box.
 */
#include "platform/win/controls/controls.h"

#include "platform/win/controls/button.h"
#include "platform/win/controls/scroll_bar.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"

namespace tavro::win {

void RegisterControlClasses() {
  auto& classes = Desk().classes;
  classes.add({ClassKey(WC_BUTTON), controls::ButtonProc, 0, controls::kButtonWords});
  classes.add({ClassKey(WC_STATIC), controls::StaticProc, kClassPointerTransparent, 0});
  classes.add({ClassKey(WC_SCROLLBAR), controls::ScrollBarProc, 0, controls::kScrollBarWords});
}

bool LeavesItsInsideToItsParent(HWND control) {
  Window* w = Lookup(control);
  // A handle that finds no window gives false.
  return w && w->className == ClassKey(WC_STATIC) && (w->style & controls::kStaticKindMask) == SS_GROUPBOX;
}

}  // namespace tavro::win
