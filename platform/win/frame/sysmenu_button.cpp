// The system menu button (FID_SYSMENU) at the left of the title bar: a press
// opens the system menu below it, a double click closes the frame. While
// its menu is open the button shows pressed.
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/frame/frame_controls.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/menu/menu_session.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {

void Paint(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  Rect all = Lookup(hwnd)->bounds();
  // Dark lines along the bottom and the right; the button inside them.
  look::Fill(hps, all, SYSCLR_WINDOWFRAME);
  Rect face{all.xLeft, all.yBottom + 1, all.xRight - 1, all.yTop};
  look::PaintButton(hps, face, look::Glyph::SystemMenu, SystemMenuShowing(hwnd));
  WinEndPaint(hps);
}

}  // namespace

MRESULT EXPENTRY SysMenuProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (MenuSessionOwns(hwnd) && IsMenuSessionInput(msg)) return MenuSessionInput(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);  // activates the frame
      if (HWND frame = ControlFrame(hwnd); frame && Lookup(hwnd)) OpenSystemMenu(frame, true);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tavro::win
