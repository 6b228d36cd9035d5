// WinGetMsg and WinPeekMsg: the order in which the thread sees its
// messages. Posted messages come first, then input, then WM_PAINT for windows
// that need it, then WM_TIMER; with nothing due the thread sleeps in the
// device's event wait until the next timer's deadline, after presenting what
// was drawn.
#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"

namespace tavro::win {

namespace {

// Keys go through the accelerator tables before the program sees them: the
// focus window (and, by default, its ancestors) may rewrite the message.
void TranslateAccelerators(QMSG& m) {
  if (m.msg != WM_CHAR || m.hwnd == 0) return;
  QMSG rewritten = m;
  if (SendMessage(m.hwnd, WM_TRANSLATEACCEL, MPFROMP(&rewritten), MPVOID)) m = rewritten;
}

bool NextMessage(QMSG& out, const MessageFilter& f, bool remove, bool block) {
  for (;;) {
    Desktop& d = Desk();
    device::Device* dev = CurrentDevice();
    if (d.queue.takePosted(f, remove, out)) return true;
    if (d.queue.takeInput(f, remove, out)) {
      if (remove) TranslateAccelerators(out);
      return true;
    }
    device::Event e;
    if (dev->waitEvent(e, 0)) {  // what arrived meanwhile, without waiting
      HandleDeviceEvent(e);
      continue;
    }
    if (FindPaint(f, out)) return true;
    if (d.timers.takeDue(dev->nowNs(), f, remove, out)) return true;
    FlushDamage();
    if (!block) return false;
    if (dev->waitEventNs(e, d.timers.nextDeadline(f))) HandleDeviceEvent(e);
  }
}

bool Ready(HAB hab, PQMSG pqmsg) {
  if (!CheckHab(hab) || !CheckQueue()) return false;
  if (!pqmsg) return SetLastError(PMERR_INVALID_PARAMETER), false;
  return true;
}

}  // namespace

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast) {
  if (!Ready(hab, pqmsg)) {
    // A loop that cannot get messages must end rather than spin.
    if (pqmsg) *pqmsg = QMSG{0, WM_QUIT, MPVOID, MPVOID, 0, {0, 0}};
    return FALSE;
  }
  NextMessage(*pqmsg, {hwndFilter, msgFilterFirst, msgFilterLast}, true, true);
  return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast,
                         USHORT fsRemove) {
  if (!Ready(hab, pqmsg)) return FALSE;
  return NextMessage(*pqmsg, {hwndFilter, msgFilterFirst, msgFilterLast}, (fsRemove & PM_REMOVE) != 0, false)
             ? TRUE
             : FALSE;
}

ULONG APIENTRY WinQueryMsgTime(HAB hab) {
  if (!CheckHab(hab)) return 0;
  return Desk().input.lastMsgTime;
}
