/*
 * Keeps the tree of windows: creates, links, re-parents, enables, queries and destroys them.
 * Parents and children refer to each other by handle, and the window table owns the objects, so
 * code that has sent a message looks the handle up again before using a pointer. A child list runs
 * from the topmost window at the front to the bottommost at the back. Creation links the window
 * before WM_CREATE goes out, so a refusal is undone by the same teardown that WinDestroyWindow
 * uses. Teardown works depth first and takes the window out of the table last.
 */
#include "platform/win/window_tree.h"

#include <algorithm>

#include "platform/a11y/a11y.h"
#include "platform/base/error.h"
#include "platform/gpi/gpi_internal.h"
#include "platform/platform.h"
#include "platform/test_support.h"
#include "platform/win/class_registry.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/menu/menu_accel.h"
#include "platform/win/native.h"
#include "platform/win/paint.h"

namespace tavro::win {

bool ValidExtent(int cx, int cy) { return cx >= 0 && cy >= 0 && cx <= kMaxWindowExtent && cy <= kMaxWindowExtent; }

// Adds to the new parent's list without touching the old one, so a window that already has a
// parent must go through Unlink first. HWND_BOTTOM appends; a handle not found among the children,
// HWND_TOP included, puts the window in front.
void Link(HWND parent, HWND hwnd, HWND insertBehind) {
  Window* p = Lookup(parent);
  Window* w = Lookup(hwnd);
  if (!p || !w) return;
  w->parent = parent;
  auto& s = p->children;
  if (insertBehind == HWND_BOTTOM) {
    s.push_back(hwnd);
    return;
  }
  auto it = std::find(s.begin(), s.end(), insertBehind);
  // With children {A, B, C} and insertBehind B the list becomes {A, B, new, C}.
  s.insert(it == s.end() ? s.begin() : it + 1, hwnd);
}

// Changes only the parent's list; w.parent keeps its old value until the caller or Link replaces
// it.
void Unlink(Window& w) {
  if (Window* p = Lookup(w.parent)) {
    auto& s = p->children;
    s.erase(std::remove(s.begin(), s.end(), w.hwnd), s.end());
  }
}

// Returns false for an unknown handle or a root. A true result can also mean that the teardown is
// already under way further up the stack.
bool DestroyWindowTree(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w || IsRoot(hwnd)) return false;
  // Handlers called below may destroy the same window again; the flag ends that recursion.
  if (w->destroying) return true;
  w->destroying = true;
  // Read while the window is still linked and shown; it decides later whether the parent has to
  // repaint the area.
  bool wasShowing = IsShowing(hwnd);
  // The user should not watch the teardown.
  if (w->native && w->nativeShown) {
    CurrentDevice()->showWindow(w->native, false);
    w->nativeShown = false;
  }
  // Each child takes itself out of w->children as it goes, so the loop runs over a copy.
  for (HWND child : std::vector<HWND>(w->children)) DestroyWindowTree(child);
  SendMessage(hwnd, WM_DESTROY, MPVOID, MPVOID);
  a11y::Notify(hwnd, a11y::Change::Destroyed);
  // The WM_DESTROY handler can run any code, so the pointer is fetched anew; if the window is
  // gone, nothing is left to do.
  if (!(w = Lookup(hwnd))) return true;
  if (w->frame) ForgetFrameAccelerators(hwnd);
  gpi::ForgetWindow(hwnd);
  Desktop& d = Desk();
  d.timers.forgetWindow(hwnd);
  d.queue.forgetWindow(hwnd);
  for (auto it = d.paintOwners.begin(); it != d.paintOwners.end();)
    it = it->second == hwnd ? d.paintOwners.erase(it) : std::next(it);
  if (d.mainFrame == hwnd) d.mainFrame = 0;
  // Kept in locals because w->parent is cleared below, while the parent's repaint comes after
  // that.
  HWND parent = w->parent;
  Rect where = w->rect;
  Unlink(*w);
  w->parent = 0;
  ReleaseNative(*w);
  FocusLeaves(hwnd);
  if (wasShowing && !IsRoot(parent)) InvalidateWindow(parent, &where, true);
  detail::RecordLifecycle("WinDestroyWindow", hwnd, w->className);
  // This has to stay last: the table owns the window, and the lines above still read w.
  d.windows.remove(hwnd);
  return true;
}

// Copies each root's child list, since destroying a top-level window removes it from the list
// being walked.
void DestroyAllWindows() {
  for (HWND root : {HWND_DESKTOP, HWND_OBJECT})
    for (HWND top : std::vector<HWND>(Lookup(root)->children)) DestroyWindowTree(top);
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

// Checks the queue, parent, owner, class and size before anything is allocated, so those failures
// leave nothing to undo. The class's procedure, style and count of window words are copied into
// the window.
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, SHORT x, SHORT y,
                              SHORT cx, SHORT cy, HWND hwndOwner, HWND hwndInsertBehind, USHORT id,
                              PVOID pCtlData, PVOID pPresParams) {
  if (detail::ShouldFail("WinCreateWindow")) return SetLastError(PMERR_INVALID_PARAMETER), HWND(0);
  if (!CheckQueue()) return 0;
  if (!FindAny(hwndParent)) return 0;
  if (hwndOwner != 0 && !FindAny(hwndOwner)) return 0;
  std::string key = ClassKey(pszClass);
  const WindowClass* cls = Desk().classes.find(key);
  if (!cls) return SetLastError(PMERR_CLASS_NOT_FOUND), HWND(0);
  if (!ValidExtent(cx, cy)) return SetLastError(PMERR_PARAMETER_OUT_OF_RANGE), HWND(0);

  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->className = key;
  w->proc = cls->proc;
  w->classStyle = cls->style;
  w->style = flStyle;
  w->id = id;
  w->owner = hwndOwner;
  w->rect = Rect::fromOriginSize(x, y, cx, cy);
  w->text = pszName ? pszName : "";
  w->words.assign(cls->cbWindowData, 0);
  HWND hwnd = Desk().windows.insert(std::move(owned));
  if (!hwnd) return SetLastError(PMERR_INSUFFICIENT_MEMORY), HWND(0);
  w->hwnd = hwnd;
  // A zero hwndInsertBehind means the top. The window is in the tree before WM_CREATE, so its
  // handler can already query the parent and siblings.
  Link(hwndParent, hwnd, hwndInsertBehind ? hwndInsertBehind : HWND_TOP);
  SyncNative(*w);
  detail::RecordLifecycle("WinCreateWindow", hwnd, key);

  // The initializers run in the exact reverse of this function's parameters; cy, cx, y, x share a
  // type, so a swap would compile unnoticed.
  CREATESTRUCT cs{pPresParams, pCtlData, id, hwndInsertBehind, hwndOwner, cy, cx, y, x, flStyle, pszName, pszClass,
                  hwndParent};
  MRESULT refused = SendMessage(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs));
  // The handler may have destroyed its own window, and then the handle must not be returned.
  if (!Lookup(hwnd)) return SetLastError(PMERR_INVALID_PARAMETER), HWND(0);
  if (refused) {
    // The window turned its creation down: it goes again, and with it
    // whatever it made of its own meanwhile.
    DestroyWindowTree(hwnd);
    return SetLastError(PMERR_INVALID_PARAMETER), HWND(0);
  }
  if (Window* made = Lookup(hwnd)) {
    SyncNative(*made);
    InvalidateWindow(hwnd, nullptr, true);
  }
  return hwnd;
}

BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
  if (!FindWindow(hwnd)) return FALSE;
  return DestroyWindowTree(hwnd) ? TRUE : FALSE;
}

// A window in teardown is still in the table but no longer counts as a window here.
BOOL APIENTRY WinIsWindow(HAB, HWND hwnd) { return Lookup(hwnd) && !(Lookup(hwnd)->destroying) ? TRUE : FALSE; }

BOOL APIENTRY WinIsWindowVisible(HWND hwnd) {
  if (!FindAny(hwnd)) return FALSE;
  return IsShowing(hwnd) ? TRUE : FALSE;
}

HWND APIENTRY WinQueryWindow(HWND hwnd, SHORT cmd, BOOL) {
  Window* w = FindAny(hwnd);
  if (!w) return 0;
  Window* parent = Lookup(w->parent);
  // Step +1 goes towards the back of the list, which is the window below, and -1 to the one above;
  // at either end the answer is 0.
  auto sibling = [&](int step) -> HWND {
    if (!parent) return 0;
    auto& s = parent->children;
    auto it = std::find(s.begin(), s.end(), hwnd);
    if (it == s.end()) return 0;
    if (step < 0) return it == s.begin() ? HWND(0) : *(it - 1);
    return it + 1 == s.end() ? HWND(0) : *(it + 1);
  };
  switch (cmd) {
    case QW_PARENT:
      return w->parent;
    case QW_OWNER:
      // The owner is a bare handle that may outlive its window, so it is looked up before it is
      // handed out.
      return Lookup(w->owner) ? w->owner : 0;
    case QW_FRAMEOWNER:
      return Lookup(w->owner) ? TopLevelOf(w->owner) : 0;
    case QW_TOP:
      return w->children.empty() ? 0 : w->children.front();
    case QW_BOTTOM:
      return w->children.empty() ? 0 : w->children.back();
    case QW_NEXT:
      return sibling(+1);
    case QW_PREV:
      return sibling(-1);
    case QW_NEXTTOP:
    case QW_PREVTOP:
      return 0;
    default:
      return SetLastError(PMERR_PARAMETER_OUT_OF_RANGE), HWND(0);
  }
}

HWND APIENTRY WinWindowFromID(HWND hwndParent, USHORT id) {
  Window* p = FindAny(hwndParent);
  if (!p) return 0;
  // Looks at direct children only, from the top down; of several with the same id the topmost
  // wins.
  for (HWND c : p->children)
    if (Window* w = Lookup(c); w && w->id == id && !w->destroying) return c;
  return 0;
}

BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
  Window* w = FindWindow(hwnd);
  if (!w || !FindAny(hwndNewParent)) return FALSE;
  // A window placed below itself or its own descendant would close the tree into a loop.
  if (hwndNewParent == hwnd || IsDescendant(hwndNewParent, hwnd))
    return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  if (w->parent == hwndNewParent) return TRUE;
  HWND oldParent = w->parent;
  // The old top-level window and visibility have to be read before Unlink and Link change the
  // ancestors they depend on.
  HWND oldTop = TopLevelOf(hwnd);
  bool wasShowing = IsShowing(hwnd);
  Rect where = w->rect;
  Unlink(*w);
  Link(hwndNewParent, hwnd, HWND_TOP);
  if (fRedraw && wasShowing && !IsRoot(oldParent)) InvalidateWindow(oldParent, &where, true);
  SyncNative(*w);  // leaving or joining the desktop's children
  if (IsUnderObject(hwnd)) {
    ClearUpdate(hwnd, true);
    // The keyboard must not stay with a window nobody can see.
    Desktop& d = Desk();
    // Focus goes back to the old top-level window, or to none if the moved window was itself that
    // one.
    if (d.focus && (d.focus == hwnd || IsDescendant(d.focus, hwnd)))
      SetFocusTo(oldTop != hwnd && Lookup(oldTop) ? oldTop : 0);
    if (d.capture && (d.capture == hwnd || IsDescendant(d.capture, hwnd))) SetCaptureTo(0);
  } else if (fRedraw && IsShowing(hwnd) && hwndNewParent != HWND_DESKTOP) {
    InvalidateWindow(hwnd, nullptr, true);
  }
  return TRUE;
}

BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  if (hwndNewOwner != 0 && !FindAny(hwndNewOwner)) return FALSE;
  w->owner = hwndNewOwner;
  return TRUE;
}

BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  bool enabled = !(w->style & WS_DISABLED);
  // Asking for the state the window already has sends no WM_ENABLE and repaints nothing.
  if (enabled == (fEnable != FALSE)) return TRUE;
  if (fEnable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  SendMessage(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), MPVOID);
  InvalidateWindow(hwnd, nullptr, true);
  if (!fEnable && Desk().capture && (Desk().capture == hwnd || IsDescendant(Desk().capture, hwnd))) SetCaptureTo(0);
  return TRUE;
}

BOOL APIENTRY WinIsWindowEnabled(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  // Tests the window's own style bit; a disabled parent does not count.
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
