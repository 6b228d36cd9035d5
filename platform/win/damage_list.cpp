#include "platform/win/damage_list.h"

#include <cstdint>

namespace tavro::win {

namespace {
std::int64_t Area(const Rect& r) { return r.empty() ? 0 : std::int64_t{r.width()} * r.height(); }

// What presenting the union costs beyond presenting both rectangles.
std::int64_t Waste(const Rect& a, const Rect& b) { return Area(a.unite(b)) - Area(a) - Area(b); }

// Merging is worth it when the union adds no more than a row's worth of pels
// that nobody drew: fewer presents, hardly more pels.
constexpr std::int64_t kAcceptableWaste = 16;
constexpr std::size_t kNeighbours = 8;
}  // namespace

void DamageList::add(const Rect& r) {
  if (r.empty()) return;
  // Damage arrives in drawing order, so a neighbour is almost always among
  // the last few rectangles; looking no further keeps marking cheap.
  for (std::size_t seen = 0; seen < kNeighbours && seen < count_; ++seen) {
    Rect& have = rects_[count_ - 1 - seen];
    if (have.intersect(r) == r) return;
    if (Waste(have, r) <= kAcceptableWaste) {
      have = have.unite(r);
      return;
    }
  }
  if (count_ == kCapacity) {
    // Full (much was drawn before anything was presented): one box around
    // it all, which also swallows most of what follows.
    Rect all = r;
    for (std::size_t i = 0; i < count_; ++i) all = all.unite(rects_[i]);
    rects_[0] = all;
    count_ = 1;
    return;
  }
  rects_[count_++] = r;
}

}  // namespace tavro::win
