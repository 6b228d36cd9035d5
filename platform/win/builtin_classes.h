// The window classes every anchor block starts with: the frame and its
// controls, the menu class and the dialog controls.
#pragma once

#include "pm/types.h"

namespace tavro::win {

void RegisterBuiltinClasses(HAB hab);

}  // namespace tavro::win
