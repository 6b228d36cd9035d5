// The changed pels of one native window since they were last presented: a
// list of rectangles, reserved once, so marking damage never allocates.
// Neighbours are merged while a rectangle stays at least half drawn (a
// steep line's one-pel runs stack into columns, a diagonal's steps pair
// into two-by-two boxes): the server copies a few more pels but handles
// fewer rectangles, and two thin diagonal lines are still presented as
// little more than the pels they touch, never the boxes around them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/geometry.h"

namespace tavro::win {

class DamageList {
 public:
  // The runs of the longest lines a tick draws at the largest window
  // (3840x2160: two second hands, a few thousand runs merged to fewer),
  // with room to spare, and few enough that the device can name them all
  // in one request.
  static constexpr std::size_t kCapacity = 1536;

  DamageList() {
    rects_.reserve(kCapacity);
    drawn_.reserve(kCapacity);
  }
  void add(const Rect& r);
  bool empty() const { return rects_.empty(); }
  void clear() {
    rects_.clear();
    drawn_.clear();
    largest_ = 0;
  }
  std::span<const Rect> rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
  std::vector<long> drawn_;  // per rectangle: pels of the parts merged into it
  std::size_t largest_ = 0;  // index of the rectangle of most pels
};

}  // namespace tavro::win
