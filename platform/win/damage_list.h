// The changed pels of one native window since they were last presented: a
// list of rectangles held in place, so marking damage never allocates.
// A rectangle that barely grows a neighbour is merged into it; others stay
// separate, so two thin diagonal lines are presented as the few pels they
// touch rather than the boxes around them.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/base/geometry.h"

namespace tavro::win {

class DamageList {
 public:
  static constexpr std::size_t kCapacity = 256;

  void add(const Rect& r);
  bool empty() const { return count_ == 0; }
  void clear() { count_ = 0; }
  std::span<const Rect> rects() const { return {rects_.data(), count_}; }

 private:
  std::array<Rect, kCapacity> rects_{};
  std::size_t count_ = 0;
};

}  // namespace tavro::win
