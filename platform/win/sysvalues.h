// System values: the screen from the device, the rest the platform's own
// metrics (frame controls, double click, icons).
#pragma once

#include "pm/types.h"

namespace tavro::win {

LONG SysValue(SHORT index);  // 0 for an index without a value

}  // namespace tavro::win
