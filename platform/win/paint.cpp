// Update regions and WM_PAINT: invalidating and validating, finding the
// window to paint next, and the paint and cache presentation spaces.
#include "platform/win/paint.h"

#include <map>
#include <vector>

#include "platform/base/error.h"
#include "platform/gpi/gpi_internal.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/rect_util.h"

namespace tavro::win {

namespace {

std::map<HPS, HWND>& PaintOwners() { return Desk().paintOwners; }

// Depth-first search that only reports: the update region stays, so the same window is found again
// until painting or validating empties it. A hidden window ends the search of its whole subtree,
// but one that the filter rejects still has its children tried.
bool FindPaintIn(HWND hwnd, const MessageFilter& f, QMSG& out) {
  Window* w = Lookup(hwnd);
  if (!w || !w->visibleFlag()) return false;
  if (!w->update.empty()) {
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = WM_PAINT;
    if (f.matches(m)) {
      out = m;
      return true;
    }
  }
  // Children paint after their parent, bottom of the z-order first, so what
  // is on top ends up on top.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (FindPaintIn(*it, f, out)) return true;
  return false;
}

}  // namespace

// The rectangle is in the window's own coordinates, and null means all of it. Each level clips it
// to the window, then shifts it to the child's origin: with a child at 10, 20, the area x 15 to
// 40, y 25 to 50 becomes x 5 to 30, y 5 to 30.
void InvalidateWindow(HWND hwnd, const Rect* rect, bool children) {
  Window* w = Lookup(hwnd);
  if (!w || hwnd == HWND_OBJECT) return;
  if (hwnd == HWND_DESKTOP) {
    // The desktop itself draws nothing; its windows repaint what they cover.
    for (HWND top : w->children) {
      Window* t = Lookup(top);
      if (!t) continue;
      Rect r = rect ? rect->offset(-t->rect.xLeft, -t->rect.yBottom) : t->bounds();
      InvalidateWindow(top, &r, true);
    }
    return;
  }
  if (!IsShowing(hwnd)) return;
  Rect r = rect ? rect->intersect(w->bounds()) : w->bounds();
  if (r.empty()) return;
  w->update.add(r);
  if (!children) return;
  for (HWND c : w->children) {
    Window* cw = Lookup(c);
    if (!cw) continue;
    Rect inChild = r.offset(-cw->rect.xLeft, -cw->rect.yBottom);
    InvalidateWindow(c, &inChild, true);
  }
}

void ClearUpdate(HWND hwnd, bool children) {
  Window* w = Lookup(hwnd);
  if (!w) return;
  w->update.clear();
  if (children)
    for (HWND c : w->children) ClearUpdate(c, true);
}

// Top-level windows are tried from the front of the list, the reverse of the order used among
// children.
bool FindPaint(const MessageFilter& f, QMSG& out) {
  for (HWND top : Desk().desktopRoot.children)
    if (FindPaintIn(top, f, out)) return true;
  return false;
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
  if (!FindAny(hwnd)) return FALSE;
  Rect r = prcl ? RectFromRectl(*prcl) : Rect{};
  InvalidateWindow(hwnd, prcl ? &r : nullptr, fIncludeChildren != FALSE);
  return TRUE;
}

BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  if (!prcl) {
    ClearUpdate(hwnd, fIncludeChildren != FALSE);
    return TRUE;
  }
  Rect cut = RectFromRectl(*prcl);
  // Takes itself as a parameter so that it can recurse. Unlike invalidating, it also reaches
  // windows that are not showing.
  auto validate = [](auto& self, HWND h, const Rect& r, bool children) -> void {
    Window* win = Lookup(h);
    if (!win) return;
    win->update = SubtractRect(win->update, r);
    if (!children) return;
    for (HWND c : win->children)
      if (Window* cw = Lookup(c)) self(self, c, r.offset(-cw->rect.xLeft, -cw->rect.yBottom), true);
  };
  validate(validate, hwnd, cut, fIncludeChildren != FALSE);
  return TRUE;
}

BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  // The answer is the bounding box, which can cover pels that need no paint. With nothing to
  // update, the caller gets an empty rectangle and FALSE.
  Rect b = w->update.bounds();
  if (prcl) *prcl = RectlFromRect(b);
  return !b.empty();
}

BOOL APIENTRY WinUpdateWindow(HWND hwnd) {
  if (!FindWindow(hwnd)) return FALSE;
  // Each window of the subtree that needs it gets one WM_PAINT, parents first.
  auto paint = [](auto& self, HWND h) -> void {
    Window* w = Lookup(h);
    if (!w || !w->visibleFlag()) return;
    if (!w->update.empty()) SendMessage(h, WM_PAINT, MPVOID, MPVOID);
    // The window procedure may have destroyed the window or changed its children while handling
    // WM_PAINT. The window is therefore looked up again and its child list copied, since the calls
    // below can change the list during the loop.
    w = Lookup(h);
    if (!w) return;
    std::vector<HWND> children(w->children.rbegin(), w->children.rend());
    for (HWND c : children) self(self, c);
  };
  if (IsShowing(hwnd)) paint(paint, hwnd);
  FlushDamage();
  return TRUE;
}

HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  // The region is copied, then cleared before painting starts, so whatever is invalidated during
  // the paint gathers in a new region and leads to another WM_PAINT.
  Region update = w->update.intersect(w->bounds());
  w->update.clear();
  HPS result = gpi::BeginWindowPaint(hwnd, hps, update);
  if (!result) return 0;
  w = Lookup(hwnd);
  w->painting = true;
  w->paintClip = update;
  // WinEndPaint is given only the presentation space, and finds the window to release through this
  // entry.
  PaintOwners()[result] = hwnd;
  if (prclPaint) *prclPaint = RectlFromRect(update.bounds());
  return result;
}

BOOL APIENTRY WinEndPaint(HPS hps) {
  auto& owners = PaintOwners();
  auto it = owners.find(hps);
  if (it == owners.end()) return SetLastError(PMERR_INVALID_HPS), FALSE;
  // The window may be gone by now; the entry and the presentation space are still given up.
  if (Window* w = Lookup(it->second)) {
    w->painting = false;
    w->paintClip.clear();
  }
  owners.erase(it);
  gpi::EndWindowPaint(hps);
  return TRUE;
}

HPS APIENTRY WinGetPS(HWND hwnd) {
  if (!FindAny(hwnd)) return 0;
  return gpi::AcquireCachePS(hwnd);
}

BOOL APIENTRY WinReleasePS(HPS hps) {
  if (hps == 0) return SetLastError(PMERR_INVALID_HPS), FALSE;
  gpi::ReleaseCachePS(hps);
  return TRUE;
}
