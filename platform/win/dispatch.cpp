/*
 * Runs window procedures: sends and dispatches meet in Deliver, which keeps on the desktop the
 * nesting depth and whether the procedure now running was reached by a send. Posting runs nothing;
 * it stamps the message with time and pointer position and leaves it in the desktop's queue. The
 * API entry points check their handles and then use these same internal functions, and dispatching
 * also presents the damage gathered meanwhile.
 */
#include "platform/win/dispatch.h"

#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/paint.h"
#include "platform/win/trace.h"

namespace tavro::win {

namespace {
// A runaway chain of sends (a procedure that sends to itself without end)
// fails here instead of overflowing the stack.
constexpr int kMaxDepth = 400;

MRESULT Deliver(Delivery how, HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  Window* w = Lookup(hwnd);
  if (!w || IsRoot(hwnd) || !w->proc) return 0;
  Desktop& d = Desk();
  if (d.sendDepth >= kMaxDepth) {
    SetLastError(PMERR_INVALID_PARAMETER);
    return 0;
  }
  if (TraceEnabled()) TraceMessage(how, d.sendDepth, hwnd, msg, mp1, mp2);
  PFNWP proc = w->proc;
  // Put back after the call, so a procedure that was dispatched and sends a message reads as
  // dispatched again once the send returns.
  bool outerSent = d.inSentMessage;
  d.inSentMessage = how == Delivery::Sent;
  ++d.sendDepth;
  MRESULT r = proc(hwnd, msg, mp1, mp2);
  // The procedure may have ended the desktop (a test installing a device).
  Desktop& after = Desk();
  --after.sendDepth;
  after.inSentMessage = outerSent;
  return r;
}
}  // namespace

MRESULT SendMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return Deliver(Delivery::Sent, hwnd, msg, mp1, mp2);
}

void PostMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  QMSG m{};
  m.hwnd = hwnd;
  m.msg = msg;
  m.mp1 = mp1;
  m.mp2 = mp2;
  // Without a device the time stays 0 from the zeroed QMSG.
  if (device::Device* dev = CurrentDevice()) m.time = static_cast<ULONG>(dev->nowMs());
  m.ptl = {Desk().input.pointer.x, Desk().input.pointer.y};
  Desk().queue.post(m);
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

MRESULT APIENTRY WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (!FindAny(hwnd)) return 0;
  return SendMessage(hwnd, msg, mp1, mp2);
}

BOOL APIENTRY WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (!CheckQueue()) return FALSE;
  if (hwnd != 0 && !FindAny(hwnd)) return FALSE;
  PostMessage(hwnd, msg, mp1, mp2);
  return TRUE;
}

MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg) {
  if (!CheckHab(hab)) return 0;
  if (!pqmsg) return SetLastError(PMERR_INVALID_PARAMETER), MRESULT(0);
  MRESULT r = 0;
  // A window destroyed while its message waited in the queue is skipped; the result stays 0 and
  // the damage is still presented.
  if (pqmsg->hwnd != 0 && Lookup(pqmsg->hwnd))
    r = Deliver(Delivery::Dispatched, pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
  FlushDamage();
  return r;
}

BOOL APIENTRY WinInSendMsg(HAB hab) {
  if (!CheckHab(hab)) return FALSE;
  return Desk().inSentMessage ? TRUE : FALSE;
}
