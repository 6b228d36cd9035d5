#include "platform/win/input.h"

#include <cstdlib>

#include "platform/a11y/a11y.h"
#include "platform/dos/clock.h"
#include "platform/platform.h"
#include "platform/win/class_registry.h"
#include "platform/win/desktop.h"
#include "platform/win/desktop_ending.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame.h"
#include "platform/win/frame/frame_track.h"
#include "platform/win/hit_test.h"
#include "platform/win/positions.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

namespace {
using device::Event;
using device::EventKind;

HWND TopLevelOfNative(device::NativeId native) {
  if (native == 0) return 0;
  for (HWND top : Desk().desktopRoot.children)
    if (Window* w = Lookup(top); w && w->native == native) return top;
  return 0;
}

USHORT KeyStateFlags(std::uint32_t mods) {
  USHORT flags = 0;
  if (mods & device::kShift) flags |= KC_SHIFT;
  if (mods & device::kCtrl) flags |= KC_CTRL;
  if (mods & device::kAlt) flags |= KC_ALT;
  return flags;
}

std::uint64_t EventTime(const Event& e) { return e.timeMs; }

void Queue(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, const Event& e) {
  QMSG m{};
  m.hwnd = hwnd;
  m.msg = msg;
  m.mp1 = mp1;
  m.mp2 = mp2;
  m.time = static_cast<ULONG>(EventTime(e));
  m.ptl = {Desk().input.pointer.x, Desk().input.pointer.y};
  Desk().input.lastMsgTime = m.time;
  ++Desk().input.inputCount;
  Desk().queue.pushInput(m);
}

USHORT ButtonMessage(EventKind kind, int button, bool doubleClick) {
  if (button < 1 || button > 3) return 0;
  USHORT base = static_cast<USHORT>(WM_BUTTON1DOWN + 3 * (button - 1));
  if (kind == EventKind::ButtonUp) return base + 1;
  return doubleClick ? base + 2 : base;
}

// A press close enough in time and place to the last one on the same window
// with the same button is a double click; the pair is then used up, so a
// third press starts over.
bool IsDoubleClick(const Event& e, HWND target) {
  InputState& in = Desk().input;
  std::uint64_t t = EventTime(e);
  bool dbl = in.lastButton == e.button && in.lastClickWindow == target &&
             t - in.lastClickTime <= static_cast<std::uint64_t>(SysValue(SV_DBLCLKTIME)) &&
             std::abs(e.desktopPos.x - in.lastClickPos.x) <= SysValue(SV_CXDBLCLK) &&
             std::abs(e.desktopPos.y - in.lastClickPos.y) <= SysValue(SV_CYDBLCLK);
  if (dbl) {
    in.lastButton = 0;
  } else {
    in.lastButton = e.button;
    in.lastClickWindow = target;
    in.lastClickTime = t;
    in.lastClickPos = e.desktopPos;
  }
  return dbl;
}

// A window takes no pointer input while it or a window it lies in is
// disabled (a frame whose dialog is running).
bool DisabledWithin(HWND hwnd) {
  for (Window* w = Lookup(hwnd); w && !IsRoot(w->hwnd); w = Lookup(w->parent))
    if (w->style & WS_DISABLED) return true;
  return false;
}

void PointerInput(const Event& e) {
  Desktop& d = Desk();
  HWND target;
  Point pos;
  if (d.capture && Lookup(d.capture)) {
    target = d.capture;
    Point origin = DesktopOrigin(target);
    pos = {e.desktopPos.x - origin.x, e.desktopPos.y - origin.y};
  } else {
    HWND top = TopLevelOfNative(e.window);
    if (!top || !IsShowing(top)) return;
    target = DeepestWindowAt(top, e.pos, pos);
    if (DisabledWithin(target)) return;
  }
  USHORT msg = WM_MOUSEMOVE;
  if (e.kind != EventKind::PointerMove) {
    msg = ButtonMessage(e.kind, e.button, e.kind == EventKind::ButtonDown && IsDoubleClick(e, target));
    if (!msg) return;
  }
  Queue(target, msg, MPFROM2SHORT(pos.x, pos.y), MPFROM2SHORT(HT_NORMAL, KeyStateFlags(e.mods)), e);
}

}  // namespace

void HandOnPointer(USHORT msg, Point desktop, MPARAM mp2) {
  Point pos;
  HWND target = DeepestWindowAt(HWND_DESKTOP, desktop, pos);
  if (IsRoot(target) || DisabledWithin(target)) return;
  QMSG m{};
  m.hwnd = target;
  m.msg = msg;
  m.mp1 = MPFROM2SHORT(pos.x, pos.y);
  m.mp2 = mp2;
  m.time = Desk().input.lastMsgTime;
  m.ptl = {desktop.x, desktop.y};
  Desk().queue.pushInputFront(m);
}

namespace {

bool IsModifierKey(device::Key k) {
  return k == device::Key::Shift || k == device::Key::Ctrl || k == device::Key::Alt;
}

void KeyInput(const Event& e) {
  Desktop& d = Desk();
  bool lone = false;
  if (e.kind == EventKind::KeyDown) {
    d.input.lastKeyDown = e.key;
  } else {
    lone = IsModifierKey(e.key) && d.input.lastKeyDown == e.key;
    d.input.lastKeyDown = device::Key::None;
  }
  // Keys go to the focus window; with none, to the active window.
  HWND target = Lookup(d.focus) ? d.focus : Lookup(d.active) ? d.active : 0;
  if (!target) return;
  MPARAM mp1, mp2;
  KeyMessageParams(e, lone, mp1, mp2);
  Queue(target, WM_CHAR, mp1, mp2, e);
}

void NativeMoved(const Event& e) {
  HWND top = TopLevelOfNative(e.window);
  Window* w = Lookup(top);
  if (!w || e.rect.empty() || w->rect == e.rect) return;
  // The native window is there already; only the window's record follows.
  w->nativeRect = e.rect;
  SWP swp{};
  swp.hwnd = top;
  swp.fs = SWP_MOVE | SWP_SIZE | SWP_NOADJUST;
  swp.x = static_cast<SHORT>(e.rect.xLeft);
  swp.y = static_cast<SHORT>(e.rect.yBottom);
  swp.cx = static_cast<SHORT>(e.rect.width());
  swp.cy = static_cast<SHORT>(e.rect.height());
  SetWindowPosition(swp);
}

// The window manager iconified, maximized or restored the frame (its own
// key, a title double click, a taskbar click): the frame follows as if asked.
void NativeStateChanged(const Event& e) {
  HWND top = TopLevelOfNative(e.window);
  if (Lookup(top)) FollowDesktopState(top, e.state, e.rect, e.normalRect);
}

void MonitorsChanged() {
  std::vector<HWND> tops = Desk().desktopRoot.children;  // moving one reorders them
  for (HWND top : tops) KeepFrameOnMonitors(top);
}

// The showing, enabled top-level window that a disabled one's input goes
// to instead: the one it owns, or the one that one owns if it is disabled
// too (nested dialogs).
HWND EnabledOwnedBy(HWND top, int depth = 0) {
  if (depth > 64) return 0;
  for (HWND t : Desk().desktopRoot.children) {
    Window* w = Lookup(t);
    if (t == top || !w || w->destroying || !w->owner || TopLevelOf(w->owner) != top || !IsShowing(t)) continue;
    if (!(w->style & WS_DISABLED)) return t;
    if (HWND inner = EnabledOwnedBy(t, depth + 1)) return inner;
  }
  return 0;
}

void NativeFocus(const Event& e) {
  HWND top = TopLevelOfNative(e.window);
  Window* w = Lookup(top);
  if (!w || w->className == ClassKey(WC_MENU)) return;
  if (e.kind == EventKind::FocusIn) {
    if (w->style & WS_DISABLED) {
      // A frame under a running dialog is not activated: its dialog is,
      // and comes to the front.
      if (HWND dialog = EnabledOwnedBy(top)) SetActive(dialog);
      return;
    }
    if (Desk().active != top && IsShowing(top)) SetActive(top);
  } else if (Desk().active == top) {
    SetActive(0);
  }
}
}  // namespace

void HandleDeviceEvent(const Event& e) {
  Desktop& d = Desk();
  switch (e.kind) {
    case EventKind::PointerMove:
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
      d.input.pointer = e.desktopPos;
      d.input.mods = e.mods;
      if (e.button >= 1 && e.button <= 3) {
        unsigned bit = 1u << (e.button - 1);
        if (e.kind == EventKind::ButtonDown) d.input.buttons |= bit, d.input.lastKeyDown = device::Key::None;
        if (e.kind == EventKind::ButtonUp) d.input.buttons &= ~bit;
      }
      if (d.input.tracker && !d.input.tracker->done) {
        TrackerPointer(*d.input.tracker, e);
        return;
      }
      PointerInput(e);
      return;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      d.input.mods = e.mods;
      if (d.input.tracker && !d.input.tracker->done) {
        TrackerKey(*d.input.tracker, e);
        return;
      }
      KeyInput(e);
      return;
    case EventKind::CloseRequest:
      CloseRequested(TopLevelOfNative(e.window));
      return;
    case EventKind::Terminate:
      DesktopEnding();
      return;
    case EventKind::Moved:
      NativeMoved(e);
      return;
    case EventKind::StateChanged:
      NativeStateChanged(e);
      return;
    case EventKind::FocusIn:
    case EventKind::FocusOut:
      d.input.lastKeyDown = device::Key::None;
      NativeFocus(e);
      return;
    case EventKind::DisplayChanged:
      MonitorsChanged();
      return;
    case EventKind::Interrupted:  // a key released after it is not a lone key
      d.input.lastKeyDown = device::Key::None;
      return;
    case EventKind::ClockChanged:
      dos::ClockChanged();
      d.timers.clockChanged();
      return;
    case EventKind::Descriptor:
      a11y::Service();
      // Wakes the loop waiting on it (see modal_wait.h).
      PostMessage(0, WM_NULL, MPVOID, MPVOID);
      return;
    case EventKind::None:
      return;
  }
}

}  // namespace tavro::win
