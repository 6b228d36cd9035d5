#include "platform/win/damage_list.h"

#include <cstdint>
#include <utility>

namespace tavro::win {

namespace {
std::int64_t Area(const Rect& r) { return r.empty() ? 0 : std::int64_t{r.width()} * r.height(); }

// Damage arrives in drawing order, so a neighbour is almost always among
// the last few rectangles; looking no further keeps marking cheap.
constexpr std::size_t kNeighbours = 4;
// Pels nobody drew that one merge may add, at the finest looseness.
constexpr std::int64_t kMostWaste = 32;
}  // namespace

// A merge keeps the rectangle at least 1/looseness drawn, and adds no more
// than a short run's worth of pels (more as the list coarsens).
bool DamageList::worthMerging(std::size_t i, const Rect& r, long drawn) const {
  const Rect& have = rects_[i];
  std::int64_t united = Area(have.unite(r));
  std::int64_t waste = united - Area(have) - Area(r) + Area(have.intersect(r));
  return united <= looseness_ * (drawn_[i] + drawn) && waste <= kMostWaste * looseness_ * looseness_;
}

void DamageList::add(const Rect& r) { add(r, static_cast<long>(Area(r))); }

void DamageList::add(const Rect& r, long drawn) {
  if (r.empty()) return;
  // A full repaint's background comes first and holds what follows.
  if (!rects_.empty() && rects_[largest_].intersect(r) == r) return;
  for (std::size_t seen = 0; seen < kNeighbours && seen < rects_.size(); ++seen) {
    std::size_t i = rects_.size() - 1 - seen;
    if (rects_[i].intersect(r) == r) return;
    if (worthMerging(i, r, drawn)) {
      rects_[i] = rects_[i].unite(r);
      drawn_[i] += drawn;
      if (Area(rects_[i]) > Area(rects_[largest_])) largest_ = i;
      return;
    }
  }
  if (rects_.size() == kCapacity) {
    coarsen();
    add(r, drawn);
    return;
  }
  rects_.push_back(r);
  drawn_.push_back(drawn);
  if (Area(r) > Area(rects_[largest_])) largest_ = rects_.size() - 1;
}

// Full (a large minute's many runs): the list is built again with merges
// twice as loose, until it is at most half full, so that it stays close to
// the drawing instead of becoming one box round it.
void DamageList::coarsen() {
  while (rects_.size() > kCapacity / 2) {
    looseness_ *= 2;
    std::swap(rects_, spareRects_);
    std::swap(drawn_, spareDrawn_);
    rects_.clear();
    drawn_.clear();
    largest_ = 0;
    for (std::size_t i = 0; i < spareRects_.size(); ++i) add(spareRects_[i], spareDrawn_[i]);
  }
}

}  // namespace tavro::win
