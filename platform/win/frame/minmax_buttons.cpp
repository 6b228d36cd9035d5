// The minimize and maximize buttons (FID_MINMAX) at the right of the title
// bar. Like push buttons they act on release: pressed, a button sinks while
// the pointer stays on it, and its command goes to the frame when button 1
// is let go over it. A maximized frame shows the restore picture on its
// maximize button.
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame_controls.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/paint.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {

enum class Button { Minimize, Maximize };

struct Layout {
  int count = 0;
  Button buttons[2]{};
  Rect faces[2]{};
};

// The buttons the frame asked for, left to right, after a dark line at the
// left and between them; a dark line runs along the bottom.
Layout LayoutOf(HWND hwnd) {
  Layout l;
  Window* f = Lookup(ControlFrame(hwnd));
  ULONG fcf = f && f->frame ? f->frame->createFlags : FCF_MINMAX;
  if (!(fcf & FCF_MINMAX)) fcf |= FCF_MINMAX;
  if (fcf & FCF_MINBUTTON) l.buttons[l.count++] = Button::Minimize;
  if (fcf & FCF_MAXBUTTON) l.buttons[l.count++] = Button::Maximize;
  Rect all = Lookup(hwnd)->bounds();
  int x = all.xLeft;
  for (int i = 0; i < l.count; ++i) {
    int right = i + 1 == l.count ? all.xRight : all.xLeft + all.width() * (i + 1) / l.count;
    l.faces[i] = {x + 1, all.yBottom + 1, right, all.yTop};
    x = right;
  }
  return l;
}

int ButtonAt(const Layout& l, Point p) {
  for (int i = 0; i < l.count; ++i)
    if (l.faces[i].contains(p)) return i;
  return -1;
}

// Window word 0: the pressed button plus one (0: none), and in the high
// word whether the pointer is still on it.
struct Press {
  int button = -1;
  bool inside = false;
};
Press PressOf(HWND hwnd) {
  ULONG v = WinQueryWindowULong(hwnd, 0);
  return {static_cast<int>(v & 0xFFFF) - 1, (v >> 16) != 0};
}
void SetPress(HWND hwnd, Press p) {
  Press old = PressOf(hwnd);
  WinSetWindowULong(hwnd, 0, static_cast<ULONG>(p.button + 1) | (p.inside ? 0x10000UL : 0));
  if (old.button != p.button || old.inside != p.inside) InvalidateWindow(hwnd, nullptr, false);
}

bool IsMaximized(HWND hwnd) {
  Window* f = Lookup(ControlFrame(hwnd));
  return f && (f->style & WS_MAXIMIZED);
}

void Paint(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  Rect all = Lookup(hwnd)->bounds();
  look::Fill(hps, all, SYSCLR_WINDOWFRAME);  // the lines; the faces cover the rest
  Layout l = LayoutOf(hwnd);
  Press press = PressOf(hwnd);
  bool maximized = IsMaximized(hwnd);
  for (int i = 0; i < l.count; ++i) {
    look::Glyph glyph = l.buttons[i] == Button::Minimize ? look::Glyph::Minimize
                        : maximized                      ? look::Glyph::Restore
                                                         : look::Glyph::Maximize;
    look::PaintButton(hps, l.faces[i], glyph, press.button == i && press.inside);
  }
  WinEndPaint(hps);
}

USHORT CommandOf(HWND hwnd, Button b) {
  if (b == Button::Minimize) return SC_MINIMIZE;
  return IsMaximized(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
}

MRESULT ButtonDown(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);  // activates the frame
  if (!Lookup(hwnd)) return MRFROMSHORT(TRUE);
  int at = ButtonAt(LayoutOf(hwnd), PointerPos(mp1));
  if (at < 0) return MRFROMSHORT(TRUE);
  SetCaptureTo(hwnd);
  SetPress(hwnd, {at, true});
  return MRFROMSHORT(TRUE);
}

MRESULT ButtonUp(HWND hwnd, MPARAM mp1) {
  Press press = PressOf(hwnd);
  if (press.button < 0) return MRFROMSHORT(TRUE);
  Layout l = LayoutOf(hwnd);
  bool chosen = ButtonAt(l, PointerPos(mp1)) == press.button;
  SetPress(hwnd, {});
  if (Desk().capture == hwnd) SetCaptureTo(0);
  HWND frame = ControlFrame(hwnd);
  if (chosen && frame)
    SendMessage(frame, WM_SYSCOMMAND, MPFROMSHORT(CommandOf(hwnd, l.buttons[press.button])),
                MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
  if (Lookup(hwnd)) InvalidateWindow(hwnd, nullptr, false);
  return MRFROMSHORT(TRUE);
}

}  // namespace

MRESULT EXPENTRY MinMaxProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      return ButtonDown(hwnd, mp1, mp2);
    case WM_MOUSEMOVE:
      if (Press p = PressOf(hwnd); p.button >= 0)
        SetPress(hwnd, {p.button, ButtonAt(LayoutOf(hwnd), PointerPos(mp1)) == p.button});
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1UP:
      return ButtonUp(hwnd, mp1);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tavro::win
