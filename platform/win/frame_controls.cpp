/*
 * Paints the controls around a frame and turns button 1 presses on them into requests to that
 * frame. The three window procedures here find their frame through ControlFrame and read its
 * title, style or creation flags afresh for each message, so they hold no state that could go out
 * of date. Moving, closing, minimizing, maximizing and restoring are left to the frame, which gets
 * WM_TRACKFRAME or WM_SYSCOMMAND. RegisterFrameControlClasses enters these procedures, and the
 * frame's own, in the desktop's class table.
 */
#include "platform/win/frame_controls.h"

#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame.h"
#include "platform/win/paint.h"
#include "platform/win/rect_util.h"
#include "pm/gpi.h"

namespace tavro::win {

// The owner counts only while its handle still resolves; otherwise the parent is used. A control
// lying directly on the root has no frame and yields 0, as does a stale control handle, so callers
// must test the result.
HWND ControlFrame(HWND control) {
  Window* w = Lookup(control);
  if (!w) return 0;
  if (Lookup(w->owner)) return w->owner;
  return IsRoot(w->parent) ? 0 : w->parent;
}

namespace {

bool FrameIsActive(HWND control) {
  HWND frame = ControlFrame(control);
  // Without the test on frame, a control with no frame would look active whenever no window is
  // active, since both handles would be 0.
  return frame && Desk().active == frame;
}

void Fill(HPS hps, Rect r, LONG color) {
  RECTL rcl = RectlFromRect(r);
  WinFillRect(hps, &rcl, color);
}

// A raised square button with a glyph drawn by the caller.
void PaintButton(HPS hps, const Rect& r) {
  Fill(hps, r, SYSCLR_BUTTONMIDDLE);
  // y grows upwards and a rectangle leaves out its xRight and yTop, so the topmost row of pixels
  // is yTop - 1.
  Fill(hps, {r.xLeft, r.yTop - 1, r.xRight, r.yTop}, SYSCLR_BUTTONLIGHT);
  Fill(hps, {r.xLeft, r.yBottom, r.xLeft + 1, r.yTop}, SYSCLR_BUTTONLIGHT);
  // The dark edges come after the light ones and so win the two corners they share, bottom left
  // and top right.
  Fill(hps, {r.xLeft, r.yBottom, r.xRight, r.yBottom + 1}, SYSCLR_BUTTONDARK);
  Fill(hps, {r.xRight - 1, r.yBottom, r.xRight, r.yTop}, SYSCLR_BUTTONDARK);
}

// A triangle pointing up or down, centred in r, from horizontal runs.
void PaintArrow(HPS hps, const Rect& r, bool up) {
  int cx = (r.xLeft + r.xRight) / 2;
  int cy = (r.yBottom + r.yTop) / 2;
  // Four rows, 1, 3, 5 and 7 pixels wide from the tip. Pointing up, the tip is at cy + 2 and the
  // base at cy - 1; pointing down, they are at cy - 2 and cy + 1.
  for (int i = 0; i < 4; ++i) {
    int y = up ? cy + 2 - i : cy - 2 + i;
    Fill(hps, {cx - i, y, cx + i + 1, y + 1}, SYSCLR_WINDOWTEXT);
  }
}

MRESULT EXPENTRY TitleBarProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, 0, nullptr);
      if (!hps) return 0;
      RECTL rcl;
      WinQueryWindowRect(hwnd, &rcl);
      bool active = FrameIsActive(hwnd);
      WinFillRect(hps, &rcl, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
      // Starts empty so that a control without a frame still has a valid string to draw.
      char title[MAXNAMEL + 1] = "";
      if (HWND frame = ControlFrame(hwnd)) WinQueryWindowText(frame, sizeof title, title);
      WinDrawText(hps, -1, title, &rcl, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0,
                  DT_CENTER | DT_VCENTER);
      WinEndPaint(hps);
      return 0;
    }
    case WM_BUTTON1DOWN:
      // Sent rather than posted, so the frame's answer becomes the result of this message.
      if (HWND frame = ControlFrame(hwnd)) return SendMessage(frame, WM_TRACKFRAME, MPFROMSHORT(TF_MOVE), MPVOID);
      return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK:
      if (HWND frame = ControlFrame(hwnd)) {
        bool maximized = Lookup(frame)->style & WS_MAXIMIZED;
        SendMessage(frame, WM_SYSCOMMAND, MPFROMSHORT(maximized ? SC_RESTORE : SC_MAXIMIZE), MPFROM2SHORT(0, TRUE));
      }
      return MRFROMSHORT(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY SysMenuProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, 0, nullptr);
      if (!hps) return 0;
      Rect r = Lookup(hwnd)->bounds();
      PaintButton(hps, r);
      // The system menu's mark: a short bar.
      int cy = (r.yBottom + r.yTop) / 2;
      // The bar is inset by a quarter of the width on both sides: a button 20 wide gets a bar 10
      // wide and 2 high.
      Fill(hps, {r.xLeft + r.width() / 4, cy - 1, r.xRight - r.width() / 4, cy + 1}, SYSCLR_WINDOWTEXT);
      WinEndPaint(hps);
      return 0;
    }
    case WM_BUTTON1DOWN:
      if (HWND frame = ControlFrame(hwnd)) WinSetActiveWindow(HWND_DESKTOP, frame);
      return MRFROMSHORT(TRUE);
    // The first press of the pair arrived as WM_BUTTON1DOWN and has already activated the frame;
    // the second one closes it.
    case WM_BUTTON1DBLCLK:
      if (HWND frame = ControlFrame(hwnd))
        SendMessage(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
      return MRFROMSHORT(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The buttons the control shows, left to right: minimize and maximize (or
// restore, for a maximized frame).
struct Buttons {
  int count = 0;
  bool hasMin = false;
};

Buttons ButtonsOf(HWND hwnd) {
  HWND frame = ControlFrame(hwnd);
  Window* f = Lookup(frame);
  ULONG fcf = f && f->frame ? f->frame->createFlags : FCF_MINMAX;
  // A control whose frame asked for neither button shows both, so count is 1 or 2 and painting and
  // hit testing agree on the layout.
  if (!(fcf & FCF_MINMAX)) fcf |= FCF_MINMAX;
  Buttons b;
  b.hasMin = fcf & FCF_MINBUTTON;
  b.count = (b.hasMin ? 1 : 0) + ((fcf & FCF_MAXBUTTON) ? 1 : 0);
  return b;
}

MRESULT EXPENTRY MinMaxProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, 0, nullptr);
      if (!hps) return 0;
      Rect r = Lookup(hwnd)->bounds();
      Buttons b = ButtonsOf(hwnd);
      int w = b.count ? r.width() / b.count : r.width();
      for (int i = 0; i < b.count; ++i) {
        // The last button runs to the right edge and takes up the rounding: a width of 41 splits
        // into 0 to 20 and 20 to 41.
        Rect button{r.xLeft + i * w, r.yBottom, i + 1 == b.count ? r.xRight : r.xLeft + (i + 1) * w, r.yTop};
        PaintButton(hps, button);
        bool isMin = b.hasMin && i == 0;
        HWND frame = ControlFrame(hwnd);
        bool maximized = frame && (Lookup(frame)->style & WS_MAXIMIZED);
        if (isMin) {
          PaintArrow(hps, button, false);
        } else if (maximized) {
          // Restore is drawn as two arrows, one up and one down, shifted 3 pixels either way from
          // the middle.
          PaintArrow(hps, button.offset(0, 3), true);
          PaintArrow(hps, button.offset(0, -3), false);
        } else {
          PaintArrow(hps, button, true);
        }
      }
      WinEndPaint(hps);
      return 0;
    }
    case WM_BUTTON1DOWN: {
      HWND frame = ControlFrame(hwnd);
      if (!frame) return MRFROMSHORT(TRUE);
      Buttons b = ButtonsOf(hwnd);
      int w = Lookup(hwnd)->rect.width();
      // Read as signed, because a captured pointer can be left of the window; such an x counts as
      // the left button.
      int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
      // A lone button takes the whole width. With two, w / 2 is the same split that painting uses.
      bool onMin = b.hasMin && (b.count == 1 || x < w / 2);
      bool maximized = Lookup(frame)->style & WS_MAXIMIZED;
      USHORT cmd = onMin ? SC_MINIMIZE : maximized ? SC_RESTORE : SC_MAXIMIZE;
      SendMessage(frame, WM_SYSCOMMAND, MPFROMSHORT(cmd), MPFROM2SHORT(CMDSRC_MENU, TRUE));
      // The command has run by now and may have destroyed this control, so the handle is looked up
      // again before the repaint that updates the maximize or restore mark.
      if (Lookup(hwnd)) InvalidateWindow(hwnd, nullptr, false);
      return MRFROMSHORT(TRUE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void RegisterFrameControlClasses() {
  auto& classes = Desk().classes;
  // CS_SIZEREDRAW repaints the whole window on a size change, which the controls need because
  // their centred marks and title depend on the full size.
  classes.add({ClassKey(WC_FRAME), FrameWndProc, CS_SIZEREDRAW, 0});
  classes.add({ClassKey(WC_TITLEBAR), TitleBarProc, CS_SIZEREDRAW, 0});
  classes.add({ClassKey(kSysMenuClass), SysMenuProc, CS_SIZEREDRAW, 0});
  classes.add({ClassKey(kMinMaxClass), MinMaxProc, CS_SIZEREDRAW, 0});
}

}  // namespace tavro::win
