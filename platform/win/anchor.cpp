// The anchor block and the message queue: the thread's connection to the
// desktop.
#include <string>

#include "platform/a11y/a11y.h"
#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/test_support.h"
#include "platform/win/builtin_classes.h"
#include "platform/win/desktop.h"
#include "platform/win/device_open.h"
#include "platform/win/signals.h"
#include "platform/win/window_tree.h"

using namespace tavro;
using namespace tavro::win;

namespace {
// Anchor blocks and queues get fresh values each time, so one from an
// earlier run of the program in the same process is not taken for the new.
ULONG NextSerial() {
  static ULONG serial = 0;
  return ++serial & 0xFFFF;
}
}  // namespace

HAB APIENTRY WinInitialize(USHORT) {
  if (detail::ShouldFail("WinInitialize")) return SetLastError(PMERR_NOT_IN_A_PM_SESSION), HAB(0);
  std::string whyNot;
  if (!OpenCurrentDevice(whyNot)) return SetLastError(PMERR_NOT_IN_A_PM_SESSION), HAB(0);
  Desktop& d = Desk();
  if (d.hab) return d.hab;
  d.hab = 0x4A000000u | NextSerial();
  Size screen = CurrentDevice()->screenSize();
  d.desktopRoot.rect = {0, 0, screen.cx, screen.cy};
  RegisterBuiltinClasses(d.hab);
  InstallSignalHandlers(CurrentDevice());
  detail::RecordLifecycle("WinInitialize", d.hab);
  return d.hab;
}

BOOL APIENTRY WinTerminate(HAB hab) {
  if (!CheckHab(hab)) return FALSE;
  Desktop& d = Desk();
  DestroyAllWindows();
  d.queue.clear();
  d.timers.clear();
  d.classes.clear();
  d.hmq = 0;
  d.hab = 0;
  ForgetSignalDevice();
  detail::RecordLifecycle("WinTerminate", hab);
  return TRUE;
}

ERRORID APIENTRY WinGetLastError(HAB) { return TakeLastError(); }

HMQ APIENTRY WinCreateMsgQueue(HAB hab, SHORT cmsg) {
  if (detail::ShouldFail("WinCreateMsgQueue")) return SetLastError(PMERR_INSUFFICIENT_MEMORY), HMQ(0);
  if (!CheckHab(hab)) return 0;
  if (cmsg < 0) return SetLastError(PMERR_PARAMETER_OUT_OF_RANGE), HMQ(0);
  Desktop& d = Desk();
  if (d.hmq) return SetLastError(PMERR_MSG_QUEUE_ALREADY_EXISTS), HMQ(0);
  d.hmq = 0x51000000u | NextSerial();
  a11y::Start();
  detail::RecordLifecycle("WinCreateMsgQueue", d.hmq);
  return d.hmq;
}

BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq) {
  Desktop& d = Desk();
  if (hmq == 0 || hmq != d.hmq) return SetLastError(PMERR_INVALID_HMQ), FALSE;
  // Windows cannot outlive the queue that serves them.
  DestroyAllWindows();
  a11y::Stop();
  d.queue.clear();
  d.timers.clear();
  d.hmq = 0;
  detail::RecordLifecycle("WinDestroyMsgQueue", hmq);
  return TRUE;
}
