/*
 * Turns device coordinates into whole pels and walks lines between them. PelOf rounds the ends
 * first; AppendLinePels then works in 64-bit integers, stepping along the longer axis and adding
 * to the caller's list without clearing it, so several segments can be gathered for one plot.
 */
#include "platform/gpi/pel_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavro::gpi {
namespace {

constexpr double kMaxCoordinate = 1e8;

// Rounds down also below zero, where / rounds toward zero: -3 by 2 gives -2, not -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t d) {  // d > 0
  std::int64_t q = a / d;
  return (a % d < 0) ? q - 1 : q;
}

int Nearest(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::floor(std::clamp(v, -kMaxCoordinate, kMaxCoordinate) + 0.5));
}

}  // namespace

Point PelOf(DPoint p) { return {Nearest(p.x), Nearest(p.y)}; }

void AppendLinePels(Point from, Point to, const Rect& bounds, std::vector<Point>& out, bool includeFrom) {
  if (bounds.empty()) return;
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major0 = xMajor ? from.x : from.y;
  const std::int64_t minor0 = xMajor ? from.y : from.x;
  const std::int64_t majorLen = xMajor ? dx : dy;
  const std::int64_t minorLen = xMajor ? dy : dx;
  const std::int64_t n = std::llabs(majorLen);
  const std::int64_t step = majorLen >= 0 ? 1 : -1;
  const std::int64_t majorLo = xMajor ? bounds.xLeft : bounds.yBottom;
  const std::int64_t majorHi = (xMajor ? bounds.xRight : bounds.yTop) - 1;
  const std::int64_t minorLo = xMajor ? bounds.yBottom : bounds.xLeft;
  const std::int64_t minorHi = (xMajor ? bounds.yTop : bounds.xRight) - 1;

  // Only the steps whose major coordinate lies inside the bounds are visited.
  std::int64_t tFirst = step > 0 ? majorLo - major0 : major0 - majorHi;
  std::int64_t tLast = step > 0 ? majorHi - major0 : major0 - majorLo;
  // Step 0 is the start pel, so beginning at 1 leaves it out; a line of length 0 then adds
  // nothing.
  tFirst = std::max<std::int64_t>(tFirst, includeFrom ? 0 : 1);
  tLast = std::min<std::int64_t>(tLast, n);
  for (std::int64_t t = tFirst; t <= tLast; ++t) {
    std::int64_t major = major0 + step * t;
    // Adding n before dividing by 2n rounds to the nearest pel: from (0,0) to (4,2), steps 0 to 4
    // give minor 0, 1, 1, 2, 2. A single point has n 0 and must skip the division.
    std::int64_t minor = n == 0 ? minor0 : minor0 + FloorDiv(2 * t * minorLen + n, 2 * n);
    if (minor < minorLo || minor > minorHi) continue;
    out.push_back(xMajor ? Point{static_cast<int>(major), static_cast<int>(minor)}
                         : Point{static_cast<int>(minor), static_cast<int>(major)});
  }
}

}  // namespace tavro::gpi
