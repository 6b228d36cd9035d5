/*
 * Cuts one rectangle out of another, a list or a region; the list and region forms apply the
 * single-rectangle one to each piece.
 */
#include "platform/win/rect_util.h"

#include <algorithm>

namespace tavro::win {

std::vector<Rect> Subtract(const Rect& from, const Rect& cut) {
  if (from.empty()) return {};
  Rect c = from.intersect(cut);
  if (c.empty()) return {from};
  std::vector<Rect> out;
  auto keep = [&](Rect r) {
    if (!r.empty()) out.push_back(r);
  };
  // Above and below take the full width, left and right only the cut's height, so pieces never
  // overlap. (0,0)-(10,10) less (2,2)-(20,5) leaves three; the right one is empty.
  keep({from.xLeft, c.yTop, from.xRight, from.yTop});        // above
  keep({from.xLeft, from.yBottom, from.xRight, c.yBottom});  // below
  keep({from.xLeft, c.yBottom, c.xLeft, c.yTop});            // left
  keep({c.xRight, c.yBottom, from.xRight, c.yTop});          // right
  return out;
}

std::vector<Rect> Subtract(std::span<const Rect> pieces, const Rect& cut) {
  std::vector<Rect> out;
  for (const Rect& p : pieces) {
    auto rest = Subtract(p, cut);
    out.insert(out.end(), rest.begin(), rest.end());
  }
  return out;
}

Region SubtractRect(const Region& region, const Rect& cut) {
  Region out;
  for (const Rect& r : Subtract(region.rects(), cut)) out.add(r);
  return out;
}

}  // namespace tavro::win
