// Pointers and icons loaded from the executable's resources. A pointer
// handle stays valid for the rest of the process; loading the same resource
// again gives the same handle.
#pragma once

#include "platform/res/icon_format.h"
#include "pm/types.h"

namespace tavro::res {

// The image behind a pointer handle, null for anything else.
const Icon* QueryPointer(HPOINTER hptr);
// A handle for an icon made by the platform rather than loaded.
HPOINTER AddPointer(Icon icon);

}  // namespace tavro::res
