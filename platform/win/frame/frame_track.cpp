// WM_TRACKFRAME: the frame follows the pointer until button 1 is let go. The
// tracking runs a message loop of its own, so timers and paints go on while
// the frame moves; pointer events meanwhile move the frame instead of
// becoming messages. Positions come from the events' desktop positions, never
// from a global pointer query.
#include <algorithm>

#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame.h"
#include "platform/win/frame/frame_track.h"
#include "platform/win/positions.h"
#include "platform/win/sysvalues.h"
#include "platform/win/window_tree.h"

namespace tavro::win {

void QueryFrameTrackInfo(HWND frame, ULONG flags, TRACKINFO& ti) {
  ti = {};
  Window* f = Lookup(frame);
  if (!f) return;
  auto b = static_cast<SHORT>(FrameBorderWidth(f->style));
  ti.cxBorder = ti.cyBorder = b;
  ti.cxGrid = ti.cyGrid = 1;
  ti.cxKeyboard = ti.cyKeyboard = kKeyboardStep;
  ti.rclTrack = {f->rect.xLeft, f->rect.yBottom, f->rect.xRight, f->rect.yTop};
  // No bound: a frame may be dragged off the screen.
  ti.rclBoundary = {-0x7FFF, -0x7FFF, 0x7FFF, 0x7FFF};
  // The smallest frame a sizing drag leaves: room for the border, the title
  // bar's buttons and a little client.
  ti.ptlMinTrackSize = {2 * b + 3 * SysValue(SV_CXMINMAXBUTTON), 2 * b + SysValue(SV_CYTITLEBAR)};
  ti.ptlMaxTrackSize = {kMaxWindowExtent, kMaxWindowExtent};
  ti.fs = static_cast<USHORT>(flags);
}

namespace {
Size MinimumTrackSize(HWND frame) {
  TRACKINFO ti;
  QueryFrameTrackInfo(frame, 0, ti);
  return {static_cast<int>(ti.ptlMinTrackSize.x), static_cast<int>(ti.ptlMinTrackSize.y)};
}

void Follow(FrameTracker& t, Point pointer) {
  if (!Lookup(t.frame)) return;
  int dx = pointer.x - t.startPointer.x + t.keyOffset.x;
  int dy = pointer.y - t.startPointer.y + t.keyOffset.y;
  Rect r = t.startRect;
  bool moving = (t.flags & TF_MOVE) == TF_MOVE;
  if (moving) {
    r = r.offset(dx, dy);
  } else {
    Size min = MinimumTrackSize(t.frame);
    if (t.flags & TF_LEFT) r.xLeft = std::min(r.xLeft + dx, r.xRight - min.cx);
    if (t.flags & TF_RIGHT) r.xRight = std::max(r.xRight + dx, r.xLeft + min.cx);
    if (t.flags & TF_BOTTOM) r.yBottom = std::min(r.yBottom + dy, r.yTop - min.cy);
    if (t.flags & TF_TOP) r.yTop = std::max(r.yTop + dy, r.yBottom + min.cy);
  }
  SWP swp{static_cast<USHORT>(SWP_MOVE | (moving ? 0 : SWP_SIZE)),
          static_cast<SHORT>(r.height()),
          static_cast<SHORT>(r.width()),
          static_cast<SHORT>(r.yBottom),
          static_cast<SHORT>(r.xLeft),
          0,
          t.frame};
  SetWindowPosition(swp);
}

// The tracking loop may be waiting for a message: a WM_NULL wakes it.
void Finish(FrameTracker& t, bool cancelled) {
  t.done = true;
  t.cancelled = cancelled;
  PostMessage(t.frame, WM_NULL, MPVOID, MPVOID);
}
}  // namespace

void TrackerPointer(FrameTracker& t, const device::Event& e) {
  if (t.chooseEdge && !(e.desktopPos == t.startPointer)) {
    // Sizing from the keyboard, the pointer moved before any arrow: it
    // takes the lower right corner.
    t.chooseEdge = false;
    t.flags = TF_RIGHT | TF_BOTTOM;
  }
  Follow(t, e.desktopPos);
  bool release = e.kind == device::EventKind::ButtonUp && e.button == 1;
  // Tracking started without the button held (from the keyboard): a click
  // puts the frame down.
  bool placed = e.kind == device::EventKind::ButtonDown && !t.buttonHeld;
  if (release || placed) Finish(t, false);
}

namespace {
// The arrow keys move the frame, or the edge being sized, a step at a time;
// sizing from the keyboard, the first arrow says which edge.
void ArrowKey(FrameTracker& t, device::Key key) {
  int dx = key == device::Key::Left ? -kKeyboardStep : key == device::Key::Right ? kKeyboardStep : 0;
  int dy = key == device::Key::Down ? -kKeyboardStep : key == device::Key::Up ? kKeyboardStep : 0;
  if (t.chooseEdge) {
    t.chooseEdge = false;
    t.flags = dx < 0 ? TF_LEFT : dx > 0 ? TF_RIGHT : dy > 0 ? TF_TOP : TF_BOTTOM;
    return;
  }
  t.keyOffset = {t.keyOffset.x + dx, t.keyOffset.y + dy};
  Follow(t, Desk().input.pointer);
}
}  // namespace

void TrackerKey(FrameTracker& t, const device::Event& e) {
  if (e.kind != device::EventKind::KeyDown) return;
  if (e.key == device::Key::Escape) Finish(t, true);
  if (e.key == device::Key::Enter) Finish(t, false);
  if (e.key == device::Key::Left || e.key == device::Key::Right || e.key == device::Key::Up ||
      e.key == device::Key::Down)
    ArrowKey(t, e.key);
}

namespace {
bool Track(HWND frame, ULONG flags, bool chooseEdge) {
  Desktop& d = Desk();
  Window* f = Lookup(frame);
  if (!f || d.input.tracker || (!(flags & TF_MOVE) && !chooseEdge)) return false;
  // A maximized frame fills the screen: it neither moves nor changes size
  // until it is restored. An icon moves.
  if (f->style & WS_MAXIMIZED) return false;
  FrameTracker t;
  t.frame = frame;
  t.flags = flags & TF_MOVE;
  t.chooseEdge = chooseEdge;
  t.startRect = f->rect;
  t.startPointer = d.input.pointer;
  t.buttonHeld = (d.input.buttons & 1u) != 0;
  if (f->parent == HWND_DESKTOP && d.active != frame) SetActive(frame);
  d.input.tracker = &t;
  SetCaptureTo(frame);
  HAB hab = d.hab;
  QMSG qmsg;
  while (!t.done && Lookup(frame)) {
    if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      // The program is ending: its own loop must see WM_QUIT too.
      PostMessage(qmsg.hwnd, WM_QUIT, qmsg.mp1, qmsg.mp2);
      break;
    }
    if (qmsg.msg == WM_BUTTON1UP) break;  // a release already queued as a message
    if (t.done && qmsg.msg == WM_NULL && qmsg.hwnd == frame) break;
    WinDispatchMsg(hab, &qmsg);
  }
  Desk().input.tracker = nullptr;
  if (Desk().capture == frame) SetCaptureTo(0);
  if (t.cancelled && Lookup(frame)) {
    t.cancelled = false;
    t.keyOffset = {};
    Follow(t, t.startPointer);
  }
  return true;
}
}  // namespace

bool TrackFrame(HWND frame, ULONG flags) { return Track(frame, flags, false); }

bool TrackFrameSize(HWND frame) {
  Window* f = Lookup(frame);
  if (!f || !(f->style & FS_SIZEBORDER) || (f->style & (WS_MINIMIZED | WS_MAXIMIZED))) return false;
  return Track(frame, 0, true);
}

}  // namespace tavro::win
