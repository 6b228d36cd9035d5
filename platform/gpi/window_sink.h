// Drawing into a window: its pels in the native window's backing image, as
// the window core gives them, with damage marked for presentation.
#pragma once

#include "platform/gpi/draw_sink.h"

namespace tavro::gpi {

class WindowSink final : public DrawSink {
 public:
  explicit WindowSink(HWND hwnd) : hwnd_(hwnd) {}

  HWND window() const { return hwnd_; }
  // The window is gone: draw nowhere from now on.
  void detach() { hwnd_ = 0; }
  // A cache space lent to another window (0: back in the pool).
  void retarget(HWND hwnd) {
    hwnd_ = hwnd;
    limitTo(nullptr);
  }
  // While a paint is in progress drawing is limited to the update region
  // too (window coordinates); null lifts the limit.
  void limitTo(const Region* update) { limit_ = update ? *update : Region{}, limited_ = update != nullptr; }

  bool acquire(win::DrawTarget& target) override;
  void damage(const win::DrawTarget& target, const Rect& windowRect) override;

 private:
  HWND hwnd_;
  bool limited_ = false;
  Region limit_;
  Region scratch_;
};

}  // namespace tavro::gpi
