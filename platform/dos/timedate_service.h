// Setting the clock through the system's time-date service
// (org.freedesktop.timedate1 on the system bus), for a desktop user who may
// not set it directly: the service asks the system's own authorization
// agent, so the user gets a password prompt instead of a silent refusal.
//
// The bus library (sd-bus, from libsystemd) is loaded only when the clock is
// set: a clock that is never set does not carry it.
#pragma once

#include "platform/dos/calendar.h"
#include "pm/types.h"

namespace tavro::dos {

// SetTime(when in microseconds since the epoch, absolute, interactive).
// NO_ERROR once the service has set the clock; ERROR_ACCESS_DENIED when it
// refuses (not authorized, automatic synchronization on); ERROR_TS_DATETIME
// when there is no bus, no service or no bus library.
USHORT SetTimeThroughService(Instant when);

}  // namespace tavro::dos
