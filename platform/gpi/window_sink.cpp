/*
 * Hands out a window's drawing target with its clip narrowed during a paint, and passes damage on
 * in the native window's coordinates.
 */
#include "platform/gpi/window_sink.h"

namespace tavro::gpi {

bool WindowSink::acquire(win::DrawTarget& target) {
  if (!hwnd_ || !win::QueryDrawTarget(hwnd_, target)) return false;
  if (limited_) {
    // The pieces are gathered in a separate region because target.clip is still being read.
    scratch_.clear();
    for (const Rect& visible : target.clip.rects())
      for (const Rect& update : limit_.rects()) scratch_.add(visible.intersect(update));
    target.clip = scratch_;
  }
  // An empty clip reports failure, just as a missing window does.
  return !target.clip.empty();
}

void WindowSink::damage(const win::DrawTarget& target, const Rect& windowRect) {
  if (windowRect.empty()) return;
  win::AddDamage(target.native, windowRect.offset(target.origin.x, target.origin.y));
}

}  // namespace tavro::gpi
