// Window coordinates: hit testing, mapping points between windows, the
// window's own rectangle.
#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/hit_test.h"
#include "platform/win/rect_util.h"

namespace tavro::win {

// The position is in the window's own coordinates, as are its children's rectangles. Children are
// kept front first, so the first hit is the one the user sees. A minimized window reports none of
// its children.
HWND ChildAt(HWND hwnd, Point pos) {
  Window* w = Lookup(hwnd);
  if (!w || (w->style & WS_MINIMIZED)) return 0;
  for (HWND c : w->children) {
    Window* cw = Lookup(c);
    if (cw && cw->visibleFlag() && cw->rect.contains(pos) && !(cw->classStyle & kClassPointerTransparent)) return c;
  }
  return 0;
}

// Each step down subtracts the child's lower-left corner: (50, 40) over a child placed at (10, 5)
// becomes (40, 35) for the next search. With no child hit, the result is the starting window and
// the position comes back unchanged.
HWND DeepestWindowAt(HWND hwnd, Point pos, Point& inWindow) {
  HWND at = hwnd;
  while (HWND child = ChildAt(at, pos)) {
    Window* cw = Lookup(child);
    pos = {pos.x - cw->rect.xLeft, pos.y - cw->rect.yBottom};
    at = child;
  }
  inWindow = pos;
  return at;
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

namespace {
// Desktop geometry follows the device's screen.
void RefreshDesktopRect() {
  // Without a device the rectangle stays as it last was.
  if (device::Device* dev = CurrentDevice()) {
    Size s = dev->screenSize();
    Desk().desktopRoot.rect = {0, 0, s.cx, s.cy};
  }
}
}  // namespace

// The desktop window's own coordinates are the desktop's: its rectangle
// holds every monitor, and reaches left of or below the origin (the
// primary's lower-left corner) where monitors lie there.
BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
  Window* w = FindAny(hwnd);
  if (!w) return FALSE;
  if (!prclDest) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  if (hwnd == HWND_DESKTOP) {
    RefreshDesktopRect();
    Rect all = w->bounds();
    if (device::Device* dev = CurrentDevice())
      for (const Rect& m : dev->monitors()) all = all.unite(m);
    *prclDest = RectlFromRect(all);
    return TRUE;
  }
  *prclDest = RectlFromRect(w->bounds());
  return TRUE;
}

// Points go through desktop coordinates: with origins (100, 50) and (30, 20), the point (5, 5)
// becomes (75, 35). Every check comes before the first write, so a failed call leaves the points
// alone. A count of zero succeeds even with a null array.
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, SHORT cwpt) {
  if (!FindAny(hwndFrom) || !FindAny(hwndTo)) return FALSE;
  if (cwpt < 0 || (cwpt > 0 && !prgptl)) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  Point from = DesktopOrigin(hwndFrom);
  Point to = DesktopOrigin(hwndTo);
  for (SHORT i = 0; i < cwpt; ++i) {
    prgptl[i].x += from.x - to.x;
    prgptl[i].y += from.y - to.y;
  }
  return TRUE;
}

HWND APIENTRY WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren, BOOL) {
  Window* w = FindAny(hwnd);
  if (!w) return 0;
  if (!pptl) return SetLastError(PMERR_INVALID_PARAMETER), HWND(0);
  if (hwnd == HWND_DESKTOP) RefreshDesktopRect();
  Point p{static_cast<int>(pptl->x), static_cast<int>(pptl->y)};
  if (!w->bounds().contains(p)) return 0;
  // The search stops at the immediate children here, and the window itself is the answer where
  // none is hit.
  if (!fChildren) {
    HWND child = ChildAt(hwnd, p);
    return child ? child : hwnd;
  }
  Point inWindow;
  return DeepestWindowAt(hwnd, p, inWindow);
}
