/*
 * Keeps the thread's timers in an unsorted list, keyed by window and id, and turns due ones into
 * WM_TIMER messages. Nothing fires by itself: a caller passes the current time to takeDue and
 * learns from nextDeadline when to ask again. Both test the filter against the message a timer
 * would produce, so a timer that is filtered out neither ticks nor shortens the wait.
 */
#include "platform/win/timers.h"

#include <algorithm>

#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "pm/win.h"

namespace tavro::win {

void Timers::start(HWND hwnd, USHORT id, std::uint32_t periodMs, std::uint64_t now) {
  // With a period of zero the timer would be due again at once after every tick.
  periodMs = std::max<std::uint32_t>(periodMs, 1);
  for (Timer& t : timers_) {
    // Starting a running timer again replaces its period and restarts the count.
    if (t.hwnd == hwnd && t.id == id) {
      t.period = periodMs;
      t.due = now + periodMs;
      return;
    }
  }
  timers_.push_back({hwnd, id, periodMs, now + periodMs});
}

bool Timers::stop(HWND hwnd, USHORT id) {
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

bool Timers::exists(HWND hwnd, USHORT id) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

void Timers::forgetWindow(HWND hwnd) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                timers_.end());
}

QMSG Timers::messageOf(const Timer& t) {
  QMSG m{};
  m.hwnd = t.hwnd;
  m.msg = WM_TIMER;
  m.mp1 = MPFROMSHORT(t.id);
  m.mp2 = MPVOID;
  return m;
}

bool Timers::takeDue(std::uint64_t now, const MessageFilter& f, bool remove, QMSG& out) {
  Timer* best = nullptr;
  for (Timer& t : timers_) {
    if (t.due > now || !f.matches(messageOf(t))) continue;
    // The strict comparison lets the timer nearer the front of the list win a tie.
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  out = messageOf(*best);
  if (remove) {
    // For a period of 100 and a deadline of 1000: taken at 1030, the next is 1100; taken at 1250,
    // 1100 is already past, so it is 1350.
    std::uint64_t next = best->due + best->period;
    best->due = next > now ? next : now + best->period;
  }
  return true;
}

std::uint64_t Timers::nextDeadline(const MessageFilter& f) const {
  std::uint64_t deadline = kNever;
  for (const Timer& t : timers_)
    if (f.matches(messageOf(t))) deadline = std::min(deadline, t.due);
  return deadline;
}

USHORT Timers::freeSystemId() const {
  for (USHORT id = 0x7FFF; id > 0; --id)
    if (!exists(0, id)) return id;
  return 0;
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

USHORT APIENTRY WinStartTimer(HAB hab, HWND hwnd, USHORT idTimer, USHORT dtTimeout) {
  if (!CheckHab(hab) || !CheckQueue()) return 0;
  if (hwnd != 0 && !FindWindow(hwnd)) return 0;
  if (hwnd == 0) {
    // A timer without a window gets an id of its own; its WM_TIMER comes
    // with no window and is seen only by the message loop.
    idTimer = Desk().timers.freeSystemId();
    if (idTimer == 0) return SetLastError(PMERR_INVALID_PARAMETER), 0;
  }
  Desk().timers.start(hwnd, idTimer, dtTimeout, CurrentDevice()->nowMs());
  // A window's timer may have id 0, which as a result would mean failure, so TRUE is returned
  // instead.
  return idTimer != 0 ? idTimer : TRUE;
}

BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, USHORT idTimer) {
  if (!CheckHab(hab)) return FALSE;
  if (hwnd != 0 && !FindWindow(hwnd)) return FALSE;
  if (!Desk().timers.stop(hwnd, idTimer)) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  return TRUE;
}

ULONG APIENTRY WinGetCurrentTime(HAB) {
  device::Device* dev = CurrentDevice();
  return dev ? static_cast<ULONG>(dev->nowMs()) : 0;
}
