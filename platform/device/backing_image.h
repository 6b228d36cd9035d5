// The pels behind one native window: what the platform draws into and what a
// device shows. Owns its storage; resizing keeps the overlapping content
// anchored at the top left, like a native window growing to the right and
// downward.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/device/device.h"

namespace tavro::device {

// The size a device gives a native window asked to be `requested`: negative
// extents become 0, runaway ones kMaxWindowExtent.
Size ClampWindowSize(Size requested);
Rect ClampWindowRect(const Rect& desktopRect);

class BackingImage {
 public:
  static constexpr std::uint32_t kNeutral = 0x00000000;

  BackingImage() = default;
  explicit BackingImage(Size size) { resize(size); }

  void resize(Size size);
  Size size() const { return {width_, height_}; }
  PixelBuffer buffer() const;
  // The window-coordinate rectangle clipped to the image.
  Rect clip(const Rect& r) const { return r.intersect({0, 0, width_, height_}); }
  std::uint32_t at(Point p) const;  // 0 outside the image

 private:
  mutable std::vector<std::uint32_t> pels_;  // rows top first
  int width_ = 0;
  int height_ = 0;
};

}  // namespace tavro::device
