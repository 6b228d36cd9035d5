#include "platform/win/damage_list.h"

#include <cstdint>
#include <limits>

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
  if (count_ < kCapacity) {
    rects_[count_++] = r;
    return;
  }
  // Full: grow the rectangle that the new one wastes least with.
  std::size_t best = 0;
  std::int64_t least = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < count_; ++i) {
    std::int64_t w = Waste(rects_[i], r);
    if (w < least) least = w, best = i;
  }
  rects_[best] = rects_[best].unite(r);
}

}  // namespace tavro::win
