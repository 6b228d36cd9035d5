/*
 * Keeps the desktop's active, focus and capture handles and tells windows when the first two
 * change. SetFocusTo activates the target's top-level window through SetActive, and both settle
 * the focus through ChangeFocus. A change is stored before its messages go out, and handlers run
 * nested inside SendMessage, so the state is read again after a send and a newer change made by a
 * handler wins.
 */
#include "platform/win/focus.h"

#include "platform/a11y/a11y.h"
#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/class_registry.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dispatch.h"

namespace tavro::win {

namespace {
bool Within(HWND hwnd, HWND top) { return hwnd != 0 && (hwnd == top || IsDescendant(hwnd, top)); }

void ChangeFocus(HWND to) {
  Desktop& d = Desk();
  HWND from = d.focus;
  if (from == to) return;
  d.focus = to;
  a11y::Notify(to, a11y::Change::Focused);
  if (from && Lookup(from)) SendMessage(from, WM_SETFOCUS, MPFROMHWND(to), MPFROMSHORT(FALSE));
  // The loser's handler may have moved the focus on or destroyed `to`; then no gain is announced
  // for it.
  if (to && Lookup(to) && Desk().focus == to) SendMessage(to, WM_SETFOCUS, MPFROMHWND(from), MPFROMSHORT(TRUE));
  if (to && Desk().focus == to) DialogFocusMoved(to);
}

// The showing top-level frame to activate when the active one goes: its
// owner's, else the topmost showing one.
HWND NextToActivate(HWND leaving) {
  Window* w = Lookup(leaving);
  if (w && w->owner) {
    HWND ownerTop = TopLevelOf(w->owner);
    if (ownerTop && ownerTop != leaving && IsShowing(ownerTop)) return ownerTop;
  }
  for (HWND top : Desk().desktopRoot.children) {
    Window* t = Lookup(top);
    if (top != leaving && t && !t->destroying && IsShowing(top) && t->className != ClassKey(WC_MENU)) return top;
  }
  return 0;
}
}  // namespace

void SetActive(HWND top) {
  Desktop& d = Desk();
  HWND old = d.active;
  if (old == top) return;
  d.active = top;
  a11y::Notify(top, a11y::Change::Activated);
  if (old && Lookup(old)) {
    SendMessage(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(top));
    // Takes the focus from the old window only if its handler left it there and no nested
    // activation replaced this one.
    if (Within(Desk().focus, old) && Desk().active == top) ChangeFocus(0);
  }
  if (!top || !Lookup(top) || Desk().active != top) return;
  if (Window* w = Lookup(top); w->native && w->nativeShown) CurrentDevice()->raiseWindow(w->native);
  SendMessage(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(old));
  // Nobody placed the focus: it goes where WinSetFocus asked, else to the
  // window itself.
  if (Desk().active == top && !Within(Desk().focus, top))
    ChangeFocus(Within(Desk().focusRequest, top) ? Desk().focusRequest : top);
}

void SetFocusTo(HWND hwnd) {
  Desktop& d = Desk();
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (Lookup(top) && Lookup(top)->parent == HWND_DESKTOP && d.active != top) {
      // The frame's activation gives the focus away; it goes where asked.
      d.focusRequest = hwnd;
      SetActive(top);
      Desk().focusRequest = 0;
    }
  }
  // Does nothing when the activation already put the focus here; when the top-level window was
  // active before, this is the actual move.
  ChangeFocus(hwnd);
}

void FocusLeaves(HWND hwnd) {
  Desktop& d = Desk();
  if (Within(d.capture, hwnd)) SetCaptureTo(0);
  // Cleared directly, since ChangeFocus would send WM_SETFOCUS to the window going away.
  if (Within(d.focus, hwnd)) d.focus = 0;
  if (Within(d.active, hwnd)) {
    HWND leaving = d.active;
    // With active at 0, SetActive finds no old window and sends the leaving one no WM_ACTIVATE.
    d.active = 0;
    if (HWND next = NextToActivate(leaving)) SetActive(next);
  }
}

void SetCaptureTo(HWND hwnd) {
  Desktop& d = Desk();
  if (d.capture == hwnd) return;
  device::Device* dev = CurrentDevice();
  if (Window* old = Lookup(d.capture); old && dev) {
    // The device captures per native window, which belongs to the top-level window, so the old one
    // is released before the handle is replaced.
    if (device::NativeId n = Lookup(TopLevelOf(d.capture))->native) dev->capturePointer(n, false);
  }
  d.capture = hwnd;
  if (hwnd && dev) {
    Window* top = Lookup(TopLevelOf(hwnd));
    if (top && top->native) dev->capturePointer(top->native, true);
  }
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus) {
  (void)hwndDesktop;
  if (hwndSetFocus == 0 || hwndSetFocus == HWND_DESKTOP) {
    SetFocusTo(0);
    return TRUE;
  }
  if (!FindWindow(hwndSetFocus)) return FALSE;
  if (IsUnderObject(hwndSetFocus)) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  SetFocusTo(hwndSetFocus);
  return TRUE;
}

// A stored handle whose window is gone reads as 0.
HWND APIENTRY WinQueryFocus(HWND, BOOL) { return Lookup(Desk().focus) ? Desk().focus : 0; }

HWND APIENTRY WinQueryActiveWindow(HWND, BOOL) { return Lookup(Desk().active) ? Desk().active : 0; }

BOOL APIENTRY WinSetActiveWindow(HWND, HWND hwnd) {
  if (hwnd == 0 || hwnd == HWND_DESKTOP) {
    SetActive(0);
    return TRUE;
  }
  if (!FindWindow(hwnd)) return FALSE;
  // Any window inside a frame will do: its top-level window is the one activated.
  HWND top = TopLevelOf(hwnd);
  if (Lookup(top)->parent != HWND_DESKTOP) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  SetActive(top);
  return TRUE;
}

BOOL APIENTRY WinSetCapture(HWND, HWND hwnd) {
  if (hwnd == 0 || hwnd == HWND_DESKTOP) {
    SetCaptureTo(0);
    return TRUE;
  }
  if (!FindWindow(hwnd)) return FALSE;
  SetCaptureTo(hwnd);
  return TRUE;
}

HWND APIENTRY WinQueryCapture(HWND, BOOL) { return Lookup(Desk().capture) ? Desk().capture : 0; }
