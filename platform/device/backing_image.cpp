/*
 * Keeps a window's pels in one tightly packed vector whose extents are clamped before anything is
 * allocated. A resize builds a new vector, so buffers have to be fetched again after it.
 */
#include "platform/device/backing_image.h"

#include <algorithm>
#include <cstring>

namespace tavro::device {

Size ClampWindowSize(Size requested) {
  auto clamp = [](int v) { return std::clamp(v, 0, kMaxWindowExtent); };
  return {clamp(requested.cx), clamp(requested.cy)};
}

Rect ClampWindowRect(const Rect& r) {
  // The lower-left corner holds still: 10 to 9000 across becomes 10 to 8202, and an inverted
  // rectangle becomes empty.
  Size s = ClampWindowSize({r.xRight - r.xLeft, r.yTop - r.yBottom});
  return Rect::fromOriginSize(r.xLeft, r.yBottom, s.cx, s.cy);
}

void BackingImage::resize(Size size) {
  size = ClampWindowSize(size);
  // Returning before the vector is replaced keeps buffers already handed out valid.
  if (size.cx == width_ && size.cy == height_) return;
  std::vector<std::uint32_t> pels(static_cast<std::size_t>(size.cx) * size.cy, kNeutral);
  int rows = std::min(height_, size.cy);
  int cols = std::min(width_, size.cx);
  for (int r = 0; r < rows; ++r)  // storage rows run top first: top-left anchoring
    std::memcpy(&pels[static_cast<std::size_t>(r) * size.cx],
                &pels_[static_cast<std::size_t>(r) * width_], cols * sizeof(std::uint32_t));
  pels_ = std::move(pels);
  width_ = size.cx;
  height_ = size.cy;
}

PixelBuffer BackingImage::buffer() const {
  if (pels_.empty()) return {};
  return {pels_.data(), width_, height_, width_ * static_cast<int>(sizeof(std::uint32_t))};
}

std::uint32_t BackingImage::at(Point p) const {
  if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) return 0;
  return buffer().at(p.x, p.y);
}

}  // namespace tavro::device
