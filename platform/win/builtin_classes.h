// The window classes every anchor block starts with: the frame and its
// controls, and the menu class.
#pragma once

#include "pm/types.h"

namespace tavro::win {

void RegisterBuiltinClasses(HAB hab);

}  // namespace tavro::win
