// Setting the clock through the system's time-date service
// (org.freedesktop.timedate1 on the system bus), for a desktop user who may
// not set it directly: the service asks the system's own authorization
// agent, so the user gets a password prompt instead of a silent refusal.
//
// Where the clock is set automatically from the network, the service
// refuses to set it by hand; the user is asked whether to turn that off
// first. Every other refusal is explained in a message box, so that the
// user learns why beyond the caller's warning tone.
#pragma once

#include "platform/dos/calendar.h"
#include "pm/types.h"

namespace tavro::dos {

// Moves the clock by (when - now): SetTime is relative, so however long the
// user takes over the password prompt, the clock ends up at the chosen time
// plus exactly the time that passed. NO_ERROR once the service has set the
// clock; ERROR_ACCESS_DENIED when it refuses or the user declines;
// ERROR_TS_DATETIME when there is no bus, no service or no bus library.
USHORT SetTimeThroughService(Instant when, Instant now);

}  // namespace tavro::dos
