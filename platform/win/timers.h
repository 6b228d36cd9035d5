// Window timers. A timer is due when the clock reaches its deadline; the
// pump turns one due timer into one WM_TIMER, so at most one is ever pending
// per timer, and the next deadline is one period after the tick that was
// taken, or one period from now when the program fell behind (a long handler
// never gets a burst of ticks to catch up).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/message_filter.h"
#include "pm/types.h"

namespace tavro::win {

class Timers {
 public:
  static constexpr std::uint64_t kNever = UINT64_MAX;

  void start(HWND hwnd, USHORT id, std::uint32_t periodMs, std::uint64_t now);
  bool stop(HWND hwnd, USHORT id);
  void forgetWindow(HWND hwnd);
  bool exists(HWND hwnd, USHORT id) const;
  // The earliest due timer the filter accepts, as a WM_TIMER; with remove,
  // its next deadline is scheduled.
  bool takeDue(std::uint64_t now, const MessageFilter& f, bool remove, QMSG& out);
  // The earliest deadline among the timers the filter accepts.
  std::uint64_t nextDeadline(const MessageFilter& f) const;
  void clear() { timers_.clear(); }
  // An id for a timer without a window that no running timer uses.
  USHORT freeSystemId() const;

 private:
  struct Timer {
    HWND hwnd;
    USHORT id;
    std::uint32_t period;
    std::uint64_t due;
  };
  static QMSG messageOf(const Timer& t);
  std::vector<Timer> timers_;
};

}  // namespace tavro::win
