// The title bar (WC_TITLEBAR): the frame's title on dark blue while the
// frame is active, on grey while it is not; dragging it moves the frame, a
// double click maximizes or restores.
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/frame/frame_controls.h"
#include "platform/win/frame/frame_look.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {

constexpr int kTextMargin = 4;

bool IsMaximized(HWND frame) {
  Window* f = Lookup(frame);
  return f && (f->style & WS_MAXIMIZED);
}

void PaintTitleBar(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  Window* w = Lookup(hwnd);
  Rect all = w->bounds();
  HWND frame = ControlFrame(hwnd);
  bool active = frame && Desk().active == frame;
  // The row's dark line along the bottom; the title above it.
  look::Fill(hps, {all.xLeft, all.yBottom, all.xRight, all.yBottom + 1}, SYSCLR_WINDOWFRAME);
  Rect bar{all.xLeft, all.yBottom + 1, all.xRight, all.yTop};
  look::Fill(hps, bar, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
  char title[MAXNAMEL + 1] = "";
  if (frame) WinQueryWindowText(frame, sizeof title, title);
  if (title[0]) {
    // Centred when it fits; otherwise its beginning stays in view.
    RECTL extent{0, 0, 0x7FFF, bar.height()};
    WinDrawText(hps, -1, title, &extent, 0, 0, DT_LEFT | DT_VCENTER | DT_QUERYEXTENT);
    bool fits = extent.xRight - extent.xLeft + 2 * kTextMargin <= bar.width();
    RECTL where{bar.xLeft + kTextMargin, bar.yBottom, bar.xRight - kTextMargin, bar.yTop};
    WinDrawText(hps, -1, title, &where, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0,
                (fits ? DT_CENTER : DT_LEFT) | DT_VCENTER);
  }
  WinEndPaint(hps);
}

}  // namespace

MRESULT EXPENTRY TitleBarProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      PaintTitleBar(hwnd);
      return 0;
    case WM_BUTTON1DOWN:
      if (HWND frame = ControlFrame(hwnd)) {
        // A maximized frame stays where it is; the press only activates it.
        if (IsMaximized(frame)) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        return SendMessage(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID);
      }
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK:
      if (HWND frame = ControlFrame(hwnd))
        SendMessage(frame, WM_SYSCOMMAND, MPFROMSHORT(IsMaximized(frame) ? SC_RESTORE : SC_MAXIMIZE),
                    MPFROM2SHORT(CMDSRC_OTHER, TRUE));
      return MRFROMSHORT(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tavro::win
