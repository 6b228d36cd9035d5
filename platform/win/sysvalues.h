// System values: the screen from the device, the rest the platform's own
// metrics (frame controls, double click, icons).
#pragma once

#include "pm/types.h"

namespace tavro::win {

LONG SysValue(SHORT index);  // 0 for an index without a value
// A length in pels on a 96-dpi screen, on this display: scaled as the
// frame's metrics are (quarter steps, never smaller).
LONG DisplayPels(LONG pelsAt96);

}  // namespace tavro::win
