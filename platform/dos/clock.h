// The clock behind DosGetDateTime and DosSetDateTime: the system's clock,
// or, when TAVRO_TIME=YYYY-MM-DDTHH:MM:SS is set, a process-local clock that
// shows that local time when it is first read and from then on runs with the
// desktop's clock (the real monotonic clock natively, the virtual clock on
// the headless device, so that tests can move time at will).
// Setting the date and time then moves the process-local clock only.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::dos {

// The loader's check: false, with the reason, when TAVRO_TIME is set but is
// not a valid date and time. A program must not start on such a clock; if
// it calls the clock anyway, it gets a process-local clock started at the
// system's time, so that setting the time still never reaches the system.
bool CheckClockEnvironment(std::string& why);

// Whether the date and time are the process's own (TAVRO_TIME is set).
bool UsesProcessLocalClock();

// Where the clock DosGetDateTime reads stands within its second: the
// second's number since 1970 and how long, on the desktop's monotonic
// clock, until the next one begins.
struct SecondPhase {
  std::int64_t second = 0;
  std::uint64_t untilNextNs = 0;
};
SecondPhase CurrentSecondPhase();

// The desktop reports that the wall clock was stepped or the zone file
// replaced: the zone is read again before the next local time.
void ClockChanged();

// Tests: forget the clock, so that the next call reads TAVRO_TIME again.
void ResetClockForTesting();

}  // namespace tavro::dos
