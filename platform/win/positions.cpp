/*
 * Carries out requests to move, size, restack, show and activate windows. The API entry points
 * build or copy an SWP record and pass it to SetWindowPosition, which lets the window adjust it,
 * then applies stacking, rectangle, visibility and activation in that order. A top-level window's
 * changes go to its native window through SyncNative; a child's become update regions for itself
 * and its parent. Messages are sent along the way and their handlers may destroy the window, so a
 * Window pointer is looked up again after such a step, before it is used.
 */
#include "platform/win/positions.h"

#include <algorithm>

#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/native.h"
#include "platform/win/paint.h"
#include "platform/win/rect_util.h"
#include "platform/win/window_tree.h"

namespace tavro::win {

namespace {

void Restack(Window& w, HWND behind) {
  Window* parent = Lookup(w.parent);
  if (!parent) return;
  // Once unlinked, the window could no longer be found in the list as its own neighbour.
  if (behind == w.hwnd) return;
  auto& siblings = parent->children;
  // Checked before Unlink, so a handle that is refused leaves the stacking order as it was.
  if (behind != HWND_TOP && behind != HWND_BOTTOM &&
      std::find(siblings.begin(), siblings.end(), behind) == siblings.end())
    return;  // not a sibling: nothing to stack behind
  Unlink(w);
  Link(w.parent, w.hwnd, behind);
  if (w.parent == HWND_DESKTOP) {
    if (behind == HWND_TOP && w.native && w.nativeShown) CurrentDevice()->raiseWindow(w.native);
  } else if (IsShowing(w.hwnd)) {
    InvalidateWindow(w.hwnd, nullptr, true);
  }
}

// The window must exist on entry. `old` has to be a copy, not a reference to w->rect, because that
// field is overwritten first and the old rectangle is still needed for comparing and for WM_SIZE.
void ApplyRect(HWND hwnd, const Rect& old, const Rect& now, bool redraw) {
  Window* w = Lookup(hwnd);
  w->rect = now;
  bool sized = old.width() != now.width() || old.height() != now.height();
  bool moved = old.xLeft != now.xLeft || old.yBottom != now.yBottom;
  if (w->parent == HWND_DESKTOP) {
    SyncNative(*w);  // a new backing image is repainted whole
  } else if (redraw && IsShowing(hwnd)) {
    // What the window no longer covers is its parent's (and siblings') to repaint.
    for (const Rect& uncovered : Subtract(old, now)) InvalidateWindow(w->parent, &uncovered, true);
    // A move shifts everything on the screen, so the whole window is repainted.
    if (moved || (w->classStyle & CS_SIZEREDRAW)) {
      InvalidateWindow(hwnd, nullptr, true);
    } else if (sized) {
      // With the lower left corner fixed, only newly gained area needs painting: growing from
      // 100x50 to 120x50 invalidates just the strip from x 100 to 120. Shrinking leaves nothing to
      // add.
      for (const Rect& r : Subtract(w->bounds(), Rect{0, 0, old.width(), old.height()}))
        InvalidateWindow(hwnd, &r, true);
    }
  }
  if (sized && (w->classStyle & CS_SIZEREDRAW)) InvalidateWindow(hwnd, nullptr, false);
  if (sized) SendMessage(hwnd, WM_SIZE, MPFROM2SHORT(old.width(), old.height()), MPFROM2SHORT(now.width(), now.height()));
  // The WM_SIZE handler may have destroyed the window, hence the new lookup before the class style
  // is read.
  if (moved && (w = Lookup(hwnd)) && (w->classStyle & CS_MOVENOTIFY)) SendMessage(hwnd, WM_MOVE, MPVOID, MPVOID);
}

}  // namespace

void ShowWindow(HWND hwnd, bool show) {
  Window* w = Lookup(hwnd);
  if (!w || w->visibleFlag() == show) return;
  if (show) {
    w->style |= WS_VISIBLE;
    SendMessage(hwnd, WM_SHOW, MPFROMSHORT(TRUE), MPVOID);
    if (!(w = Lookup(hwnd))) return;
    SyncNative(*w);
    InvalidateWindow(hwnd, nullptr, true);
    return;
  }
  // Must be asked while WS_VISIBLE is still set; afterwards it could not tell whether the window
  // had been on screen.
  bool wasShowing = IsShowing(hwnd);
  w->style &= ~WS_VISIBLE;
  SendMessage(hwnd, WM_SHOW, MPFROMSHORT(FALSE), MPVOID);
  if (!(w = Lookup(hwnd))) return;
  SyncNative(*w);
  // The parent and its showing children repaint the area the hidden window covered.
  if (wasShowing && !IsRoot(w->parent)) {
    Rect where = w->rect;
    InvalidateWindow(w->parent, &where, true);
  }
  ClearUpdate(hwnd, true);
  FocusLeaves(hwnd);
}

bool SetWindowPosition(SWP& swp) {
  HWND hwnd = swp.hwnd;
  Window* w = FindWindow(hwnd);
  if (!w) return false;
  if ((swp.fs & SWP_SHOW) && (swp.fs & SWP_HIDE)) return SetLastError(PMERR_INVALID_FLAG), false;
  if ((swp.fs & SWP_SIZE) && !ValidExtent(swp.cx, swp.cy)) return SetLastError(PMERR_PARAMETER_OUT_OF_RANGE), false;
  constexpr USHORT kAdjustable = SWP_SIZE | SWP_MOVE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE;
  if ((swp.fs & kAdjustable) && !(swp.fs & SWP_NOADJUST)) {
    // The handler gets the record itself and may rewrite it. The flags are therefore read only
    // afterwards, and the extents, checked above, are clamped again.
    SendMessage(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), MPVOID);
    if (!(w = Lookup(hwnd))) return false;
    swp.cx = std::clamp<SHORT>(swp.cx, 0, kMaxWindowExtent);
    swp.cy = std::clamp<SHORT>(swp.cy, 0, kMaxWindowExtent);
  }
  USHORT fs = swp.fs;
  Rect old = w->rect;
  Rect now = old;
  if (fs & SWP_MOVE) now = Rect::fromOriginSize(swp.x, swp.y, old.width(), old.height());
  // Starts from `now`, so a move and a size combine: moving to (20,30) and sizing to 200x100 gives
  // (20,30)-(220,130).
  if (fs & SWP_SIZE) now = Rect::fromOriginSize(now.xLeft, now.yBottom, swp.cx, swp.cy);
  if (fs & SWP_ZORDER) Restack(*w, swp.hwndInsertBehind);
  if (!(now == old)) ApplyRect(hwnd, old, now, !(fs & SWP_NOREDRAW));
  if (!Lookup(hwnd)) return false;
  if (fs & SWP_SHOW) ShowWindow(hwnd, true);
  if (fs & SWP_HIDE) ShowWindow(hwnd, false);
  if (!(w = Lookup(hwnd))) return false;
  if ((fs & SWP_ACTIVATE) && w->parent == HWND_DESKTOP) SetActive(hwnd);
  if ((fs & SWP_DEACTIVATE) && Desk().active == hwnd) SetActive(0);
  return true;
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs) {
  // The record's fields run in the reverse order of the parameters.
  SWP swp{fs, cy, cx, y, x, hwndInsertBehind, hwnd};
  return SetWindowPosition(swp) ? TRUE : FALSE;
}

BOOL APIENTRY WinSetMultWindowPos(HAB hab, PSWP pswp, USHORT cswp) {
  if (!CheckHab(hab)) return FALSE;
  if (cswp > 0 && !pswp) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  BOOL all = TRUE;
  // A failing record does not stop the ones after it; the result is TRUE only if all succeeded.
  for (USHORT i = 0; i < cswp; ++i) {
    SWP swp = pswp[i];  // the caller's records stay as they were given
    if (!SetWindowPosition(swp)) all = FALSE;
  }
  return all;
}

BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  if (!pswp) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  USHORT fs = 0;
  if (w->style & WS_MINIMIZED) fs |= SWP_MINIMIZE;
  if (w->style & WS_MAXIMIZED) fs |= SWP_MAXIMIZE;
  // Reports the sibling just in front, the value that would put the window back in this place as
  // hwndInsertBehind. The first child has none and gets HWND_TOP.
  HWND above = HWND_TOP;
  if (Window* parent = Lookup(w->parent)) {
    auto& s = parent->children;
    auto it = std::find(s.begin(), s.end(), hwnd);
    if (it != s.end() && it != s.begin()) above = *(it - 1);
  }
  *pswp = SWP{fs,
              static_cast<SHORT>(w->rect.height()),
              static_cast<SHORT>(w->rect.width()),
              static_cast<SHORT>(w->rect.yBottom),
              static_cast<SHORT>(w->rect.xLeft),
              above,
              hwnd};
  return TRUE;
}

BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow) {
  if (!FindWindow(hwnd)) return FALSE;
  ShowWindow(hwnd, fShow != FALSE);
  return TRUE;
}
