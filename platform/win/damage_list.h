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
  // An ordinary tick's runs at the largest window (3840x2160: two second
  // hands, a few thousand runs merged to a few hundred) with room to
  // spare, and few enough that the device names them all in one request
  // that fits one write. More (a large minute) coarsens the list.
  static constexpr std::size_t kCapacity = 1536;

  DamageList() {
    for (auto* v : {&rects_, &spareRects_}) v->reserve(kCapacity);
    for (auto* v : {&drawn_, &spareDrawn_}) v->reserve(kCapacity);
  }
  void add(const Rect& r);
  bool empty() const { return rects_.empty(); }
  void clear() {
    rects_.clear();
    drawn_.clear();
    largest_ = 0;
    looseness_ = 2;
  }
  std::span<const Rect> rects() const { return rects_; }

 private:
  void add(const Rect& r, long drawn);
  bool worthMerging(std::size_t i, const Rect& r, long drawn) const;
  void coarsen();
  std::vector<Rect> rects_;
  std::vector<long> drawn_;  // per rectangle: pels of the parts merged into it
  std::size_t largest_ = 0;  // index of the rectangle of most pels
  long looseness_ = 2;       // a merged rectangle is at least 1/looseness drawn
  std::vector<Rect> spareRects_;  // what coarsening builds from
  std::vector<long> spareDrawn_;
};

}  // namespace tavro::win
