/*
 * Holds the single Desktop, which the first Desk() call makes and the next one after ResetDesktop
 * makes afresh, so no reference to it may be kept across a reset. The two roots are members of it
 * and not entries in the window table, which is why lookups test for them first. Tree queries
 * climb by parent handle, looking up each one in turn, and stop where a lookup finds nothing.
 */
#include "platform/win/desktop.h"

#include "platform/base/error.h"
#include "platform/gpi/gpi_internal.h"
#include "platform/platform.h"

namespace tavro::win {

Desktop::Desktop() {
  desktopRoot.hwnd = HWND_DESKTOP;
  desktopRoot.style = WS_VISIBLE;
  desktopRoot.className = "#desktop";
  objectRoot.hwnd = HWND_OBJECT;
  objectRoot.className = "#object";
}

namespace {
std::unique_ptr<Desktop>& Instance() {
  static std::unique_ptr<Desktop> desktop;
  return desktop;
}
}  // namespace

Desktop& Desk() {
  auto& d = Instance();
  if (!d) d = std::make_unique<Desktop>();
  return *d;
}

// Asks for the instance directly, since Desk() would make a desktop only to drop it.
void ResetDesktop() {
  auto& d = Instance();
  if (!d) return;
  // Graphics state goes with the windows, including the presentation
  // spaces a program made and never destroyed; native windows stay with the
  // device being replaced.
  gpi::ForgetDesktop();
  d.reset();
}

Window* Lookup(HWND hwnd) {
  if (hwnd == HWND_DESKTOP) return &Desk().desktopRoot;
  if (hwnd == HWND_OBJECT) return &Desk().objectRoot;
  return Desk().windows.find(hwnd);
}

Window* FindWindow(HWND hwnd) {
  Window* w = IsRoot(hwnd) ? nullptr : Desk().windows.find(hwnd);
  if (!w) SetLastError(PMERR_INVALID_HWND);
  return w;
}

Window* FindAny(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) SetLastError(PMERR_INVALID_HWND);
  return w;
}

// Zero is refused on its own account, because the desktop's handle is also zero until one is given
// out.
bool CheckHab(HAB hab) {
  if (hab != 0 && hab == Desk().hab) return true;
  SetLastError(PMERR_INVALID_HAB);
  return false;
}

bool CheckQueue() {
  if (Desk().hmq != 0) return true;
  SetLastError(PMERR_NO_MSG_QUEUE);
  return false;
}

bool IsRoot(HWND hwnd) { return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT; }

bool IsDescendant(HWND hwnd, HWND ancestor) {
  Window* w = Lookup(hwnd);
  while (w && w->parent) {
    if (w->parent == ancestor) return true;
    w = Lookup(w->parent);
  }
  return false;
}

// A root yields itself, and a handle that is no window yields 0.
HWND TopLevelOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  while (w && w->parent && !IsRoot(w->parent)) w = Lookup(w->parent);
  return w ? w->hwnd : 0;
}

bool IsUnderObject(HWND hwnd) { return IsDescendant(hwnd, HWND_OBJECT); }

// The desktop is tested before the visible flag, so reaching it is enough. A chain that ends
// anywhere else counts as not showing.
bool IsShowing(HWND hwnd) {
  Window* w = Lookup(hwnd);
  while (w) {
    if (w->hwnd == HWND_DESKTOP) return true;
    if (w->hwnd == HWND_OBJECT || !w->visibleFlag()) return false;
    w = Lookup(w->parent);
  }
  return false;
}

// The top-level window's own place is left out: a button at (10, 20) in a client at (4, 4) gives
// (14, 24), wherever the frame stands. DesktopOrigin adds the frame's place too.
Point OffsetInTopLevel(HWND hwnd) {
  Point p;
  Window* w = Lookup(hwnd);
  while (w && w->parent && !IsRoot(w->parent)) {
    p.x += w->rect.xLeft;
    p.y += w->rect.yBottom;
    w = Lookup(w->parent);
  }
  return p;
}

Point DesktopOrigin(HWND hwnd) {
  Point p;
  Window* w = Lookup(hwnd);
  while (w && !IsRoot(w->hwnd)) {
    p.x += w->rect.xLeft;
    p.y += w->rect.yBottom;
    w = Lookup(w->parent);
  }
  return p;
}

}  // namespace tavro::win
