// PM's last-error model: a failing call records an error id that
// WinGetLastError returns (and clears) later. One thread, one record.
#pragma once

#include "pm/types.h"

namespace tavro {

void SetLastError(ERRORID id);
ERRORID TakeLastError();

}  // namespace tavro
