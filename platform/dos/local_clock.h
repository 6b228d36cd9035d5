// A clock of this process alone: it starts at a given instant and runs with
// a tick counter (milliseconds), so it moves at the tick counter's speed
// and can be set without touching the system's clock.
#pragma once

#include <cstdint>

#include "platform/dos/calendar.h"

namespace tavro::dos {

class LocalClock {
 public:
  LocalClock(Instant start, std::uint64_t ticksMs) : base_(start), anchor_(ticksMs) {}

  Instant now(std::uint64_t ticksMs) const { return base_ + static_cast<Instant>(ticksMs - anchor_); }
  void set(Instant when, std::uint64_t ticksMs) { base_ = when, anchor_ = ticksMs; }
  // Ticks before the anchor belong to another tick counter.
  bool runsOn(std::uint64_t ticksMs) const { return ticksMs >= anchor_; }

 private:
  Instant base_;
  std::uint64_t anchor_;
};

}  // namespace tavro::dos
