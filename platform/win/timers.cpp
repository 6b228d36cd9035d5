#include "platform/win/timers.h"

#include <algorithm>

#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "pm/win.h"

namespace tavro::win {

namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

}  // namespace

// At the turn itself: a wake a hair early (the monotonic deadline is worked
// out from a reading of the wall clock) finds the old second and sleeps
// the rest of it (see takeDue).
void Timers::schedule(Timer& t, std::uint64_t nowNs, const dos::SecondPhase& phase) {
  t.lastSecond = phase.second;
  t.due = nowNs + phase.untilNextNs + (t.period - kNsPerSecond);
}

void Timers::start(HWND hwnd, USHORT id, std::uint32_t periodMs, std::uint64_t nowNs) {
  std::uint64_t period = std::max<std::uint32_t>(periodMs, 1) * kNsPerMs;
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  Timer& t = it != timers_.end() ? *it : timers_.emplace_back();
  t = {hwnd, id, period, nowNs + period, period % kNsPerSecond == 0, 0, false};
  // The first tick of a clock's timer comes when the next second begins.
  if (t.onSecond) schedule(t, nowNs, dos::CurrentSecondPhase());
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

bool Timers::takeDue(std::uint64_t nowNs, const MessageFilter& f, bool remove, QMSG& out) {
  for (;;) {
    Timer* best = nullptr;
    for (Timer& t : timers_) {
      if (t.due > nowNs || !f.matches(messageOf(t))) continue;
      if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    if (best->onSecond) {
      dos::SecondPhase phase = dos::CurrentSecondPhase();
      if (phase.second == best->lastSecond && !best->forced) {
        // Woken before the turn (the wall clock went back, or runs slow):
        // the second already shown would be shown again.
        schedule(*best, nowNs, phase);
        continue;
      }
      out = messageOf(*best);
      if (remove) {
        best->forced = false;
        schedule(*best, nowNs, phase);
      }
      return true;
    }
    out = messageOf(*best);
    if (remove) {
      std::uint64_t next = best->due + best->period;
      best->due = next > nowNs ? next : nowNs + best->period;
    }
    return true;
  }
}

void Timers::clockChanged() {
  for (Timer& t : timers_)
    if (t.onSecond) t.due = 0, t.forced = true;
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
  Desk().timers.start(hwnd, idTimer, dtTimeout, CurrentDevice()->nowNs());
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
