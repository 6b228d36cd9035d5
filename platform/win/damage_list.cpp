#include "platform/win/damage_list.h"

#include <cstdint>

namespace tavro::win {

namespace {
std::int64_t Area(const Rect& r) { return r.empty() ? 0 : std::int64_t{r.width()} * r.height(); }

// A merge keeps the rectangle at least half drawn, and adds no more than a
// short run's worth of pels that nobody drew.
constexpr std::int64_t kMostWaste = 32;
bool WorthMerging(const Rect& have, long drawn, const Rect& r) {
  std::int64_t united = Area(have.unite(r));
  return united <= 2 * (drawn + Area(r)) && united - Area(have) - Area(r) + Area(have.intersect(r)) <= kMostWaste;
}

// Damage arrives in drawing order, so a neighbour is almost always among
// the last few rectangles; looking no further keeps marking cheap.
constexpr std::size_t kNeighbours = 4;
}  // namespace

void DamageList::add(const Rect& r) {
  if (r.empty()) return;
  // A full repaint's background comes first and holds what follows.
  if (!rects_.empty() && rects_[largest_].intersect(r) == r) return;
  for (std::size_t seen = 0; seen < kNeighbours && seen < rects_.size(); ++seen) {
    std::size_t i = rects_.size() - 1 - seen;
    Rect& have = rects_[i];
    if (have.intersect(r) == r) return;
    if (WorthMerging(have, drawn_[i], r)) {
      have = have.unite(r);
      drawn_[i] += static_cast<long>(Area(r));
      if (Area(have) > Area(rects_[largest_])) largest_ = i;
      return;
    }
  }
  if (rects_.size() == kCapacity) {
    // Full (much was drawn before anything was presented): one box around
    // it all, which also swallows most of what follows.
    Rect all = r;
    for (const Rect& have : rects_) all = all.unite(have);
    clear();
    rects_.push_back(all);
    drawn_.push_back(static_cast<long>(Area(all)));
    return;
  }
  rects_.push_back(r);
  drawn_.push_back(static_cast<long>(Area(r)));
  if (Area(r) > Area(rects_[largest_])) largest_ = rects_.size() - 1;
}

}  // namespace tavro::win
