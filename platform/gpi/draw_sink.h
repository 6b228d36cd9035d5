// Where a presentation space's drawing goes: a window through the window
// core, or (for tests and benchmarks) a plain image.
#pragma once

#include "platform/base/geometry.h"
#include "platform/win/win_internal.h"

namespace tavro::gpi {

class DrawSink {
 public:
  virtual ~DrawSink() = default;
  // The pels to draw into now. False when drawing goes nowhere, which is
  // not an error (a hidden or destroyed window).
  virtual bool acquire(win::DrawTarget& target) = 0;
  // Pels of the target changed: a window rectangle within its clip.
  virtual void damage(const win::DrawTarget& target, const Rect& windowRect) = 0;
};

}  // namespace tavro::gpi
