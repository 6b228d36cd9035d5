/*
 * Finds the frame a control works for and registers the window classes of the frame and its
 * controls with the desktop.
 */
#include "platform/win/frame/frame_controls.h"

#include "platform/win/desktop.h"
#include "platform/win/frame/frame.h"

namespace tavro::win {

HWND ControlFrame(HWND control) {
  Window* w = Lookup(control);
  if (!w) return 0;
  if (Lookup(w->owner)) return w->owner;
  // A root window is not a frame, so a control without an owner there has none.
  return IsRoot(w->parent) ? 0 : w->parent;
}

void RegisterFrameControlClasses() {
  auto& classes = Desk().classes;
  classes.add({ClassKey(WC_FRAME), FrameWndProc, CS_SIZEREDRAW, 0});
  classes.add({ClassKey(WC_TITLEBAR), TitleBarProc, CS_SIZEREDRAW, 0});
  classes.add({ClassKey(kSysMenuClass), SysMenuProc, CS_SIZEREDRAW, 0});
  classes.add({ClassKey(kMinMaxClass), MinMaxProc, CS_SIZEREDRAW, 4});
}

}  // namespace tavro::win
