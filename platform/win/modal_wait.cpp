#include "platform/win/modal_wait.h"

#include <poll.h>

#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"

namespace tavro::win {

namespace {

// Input messages lie in one range: asking for the messages outside it
// (a filter whose first number is past its last) leaves them queued.
constexpr USHORT kFirstInput = WM_MOUSEMOVE, kLastInput = WM_CHAR;

// The thread's own sleep, a second at most at a time so that the step can
// notice a time-out of its own.
bool SleepOn(const WaitStep& step) {
  for (;;) {
    int fd = -1;
    short events = 0;
    if (step(fd, events)) return true;
    pollfd p{fd, events, 0};
    poll(&p, fd >= 0 ? 1 : 0, 1000);
  }
}

// The input that came while the program could not take it.
void DropHeldInput(HAB hab) {
  QMSG q{};
  while (WinPeekMsg(hab, &q, 0, kFirstInput, kLastInput, PM_REMOVE)) {
  }
}

}  // namespace

bool WaitWithMessagesFlowing(const WaitStep& step) {
  Desktop& d = Desk();
  if (!d.hmq) return SleepOn(step);
  device::Device* dev = CurrentDevice();
  bool finished = false;
  QMSG q{};
  for (;;) {
    int fd = -1;
    short events = 0;
    if (step(fd, events)) {
      finished = true;
      break;
    }
    dev->watchDescriptor(fd, events);
    if (!WinGetMsg(d.hab, &q, 0, kLastInput + 1, kFirstInput - 1)) {
      PostMessage(q.hwnd, WM_QUIT, q.mp1, q.mp2);
      break;
    }
    WinDispatchMsg(d.hab, &q);
  }
  dev->watchDescriptor(-1, 0);
  if (finished) DropHeldInput(d.hab);
  return finished;
}

std::uint64_t InputCount() { return Desk().input.inputCount; }

}  // namespace tavro::win
