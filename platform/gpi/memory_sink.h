// Drawing into a plain image, with every damaged rectangle recorded: how
// the graphics engine is exercised without windows.
#pragma once

#include <vector>

#include "platform/gpi/draw_sink.h"

namespace tavro::gpi {

class MemorySink final : public DrawSink {
 public:
  // The whole image is the window; clip limits drawing further.
  explicit MemorySink(device::PixelBuffer buffer) : buffer_(buffer), clip_(Rect{0, 0, buffer.width, buffer.height}) {}

  void setClip(const Region& clip) { clip_ = clip; }
  const std::vector<Rect>& damaged() const { return damaged_; }
  void clearDamage() { damaged_.clear(); }

  bool acquire(win::DrawTarget& target) override {
    target.native = 1;
    target.buffer = buffer_;
    target.origin = {};
    target.size = {buffer_.width, buffer_.height};
    target.clip = clip_;
    return buffer_.valid();
  }
  void damage(const win::DrawTarget&, const Rect& windowRect) override { damaged_.push_back(windowRect); }

 private:
  device::PixelBuffer buffer_;
  Region clip_;
  std::vector<Rect> damaged_;
};

}  // namespace tavro::gpi
