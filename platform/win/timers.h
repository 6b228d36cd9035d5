// Window timers. A timer is due when the clock reaches its deadline; the
// pump turns one due timer into one WM_TIMER, so at most one is ever pending
// per timer, and the next deadline is one period after the tick that was
// taken, or one period from now when the program fell behind (a long handler
// never gets a burst of ticks to catch up).
//
// A timer of whole seconds is a clock's: it fires just after the second of
// the date and time turns over, however the program's start fell within a
// second. Its next deadline is worked out from that clock at every tick,
// never added up, so that a clock stepped or slewed under it is followed;
// it never fires twice within one second of that clock, and a step of the
// wall clock makes it due at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/win/message_filter.h"
#include "pm/types.h"

namespace tavro::win {

class Timers {
 public:
  static constexpr std::uint64_t kNever = UINT64_MAX;

  // Times are the desktop's monotonic nanoseconds.
  void start(HWND hwnd, USHORT id, std::uint32_t periodMs, std::uint64_t nowNs);
  bool stop(HWND hwnd, USHORT id);
  void forgetWindow(HWND hwnd);
  bool exists(HWND hwnd, USHORT id) const;
  // The earliest due timer the filter accepts, as a WM_TIMER; with remove,
  // its next deadline is scheduled.
  bool takeDue(std::uint64_t nowNs, const MessageFilter& f, bool remove, QMSG& out);
  // The earliest deadline among the timers the filter accepts.
  std::uint64_t nextDeadline(const MessageFilter& f) const;
  // The wall clock was stepped or the zone changed: the clocks' timers are
  // due at once, and align to the new time from there.
  void clockChanged();
  void clear() { timers_.clear(); }
  // An id for a timer without a window that no running timer uses.
  USHORT freeSystemId() const;

 private:
  struct Timer {
    HWND hwnd;
    USHORT id;
    std::uint64_t period;  // ns
    std::uint64_t due;
    bool onSecond;           // a whole number of seconds
    std::int64_t lastSecond;  // the second of the last tick (onSecond)
    bool forced;              // due at once after a step of the clock
  };
  static QMSG messageOf(const Timer& t);
  static void schedule(Timer& t, std::uint64_t nowNs, const dos::SecondPhase& phase);
  std::vector<Timer> timers_;
};

}  // namespace tavro::win
