// The checks at the door of every graphics entry point: a valid handle and
// the arguments a call cannot do without, each failure recorded as PM's
// last error.
#pragma once

#include "platform/base/error.h"
#include "platform/gpi/graphics.h"
#include "pm/win.h"

namespace tavro::gpi {

// The presentation space of a handle, or null with PMERR_INVALID_HPS.
inline PresentationSpace* CheckedPs(HPS hps) {
  PresentationSpace* ps = Graphics::Get().ps(hps);
  if (!ps) SetLastError(PMERR_INVALID_HPS);
  return ps;
}

// False, with PMERR_PARAMETER_OUT_OF_RANGE, when a required argument is missing.
inline bool Given(const void* argument) {
  if (!argument) SetLastError(PMERR_PARAMETER_OUT_OF_RANGE);
  return argument != nullptr;
}

}  // namespace tavro::gpi
