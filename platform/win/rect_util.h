// Conversions between the API's RECTL and the platform's Rect, and rectangle
// subtraction for update regions and frame painting.
#pragma once

#include <span>
#include <vector>

#include "platform/base/geometry.h"
#include "pm/types.h"

namespace tavro::win {

inline Rect RectFromRectl(const RECTL& r) {
  return {static_cast<int>(r.xLeft), static_cast<int>(r.yBottom), static_cast<int>(r.xRight),
          static_cast<int>(r.yTop)};
}
inline RECTL RectlFromRect(const Rect& r) { return {r.xLeft, r.yBottom, r.xRight, r.yTop}; }

// The pieces of `from` outside `cut` (at most four).
std::vector<Rect> Subtract(const Rect& from, const Rect& cut);
// Every piece of `pieces` with `cut` taken out.
std::vector<Rect> Subtract(std::span<const Rect> pieces, const Rect& cut);
Region SubtractRect(const Region& region, const Rect& cut);

}  // namespace tavro::win
