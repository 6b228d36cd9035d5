// What the loader checks before a PM program's first call: that a desktop
// can be opened and that the environment the platform reads is sound. A
// program's entry calls it first and, when it fails, prints its own message
// together with the reason and ends with exit code 1. An unsound environment
// (a TAVRO_TIME that is no valid local date and time) is reported by the
// check itself on stderr, and the process ends with exit code 1.
#pragma once

#include "types.h"

BOOL APIENTRY PmLoaderCheck(PSZ pszReason, ULONG cchReason);
