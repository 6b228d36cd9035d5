/*
 * Turns closed outlines into horizontal runs of pels with a scan line method. Each edge is cut
 * where it meets the integer rows it spans, the cuts are bucketed by row with a counting sort, and
 * each row is then walked from left to right under the fill rule. The work vectors belong to the
 * converter and are refilled on each call, so they keep their capacity, but one converter cannot
 * run two conversions at once.
 */
#include "platform/gpi/scan_fill.h"

#include <algorithm>
#include <cmath>

namespace tavro::gpi {

namespace {

// Pels whose centres lie in [from, to) of row y.
void emit(std::vector<Span>& out, int y, double from, double to, const Rect& bounds) {
  // Rounding both ends up gives the half-open rule: 2.0 to 5.0 covers pels 2, 3 and 4, while 2.3
  // to 4.7 covers 3 and 4. Clamping happens while the values are still doubles, so a far-off
  // coordinate cannot overflow the conversion to int.
  double x0 = std::max(std::ceil(from), static_cast<double>(bounds.xLeft));
  double x1 = std::min(std::ceil(to), static_cast<double>(bounds.xRight));
  if (x0 >= x1) return;
  int ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1);
  // Runs that touch are joined, so 2 to 5 followed by 5 to 8 becomes 2 to 8. This relies on the
  // runs of a row arriving in order of x.
  if (!out.empty() && out.back().y == y && out.back().x1 >= ix0)
    out.back().x1 = std::max(out.back().x1, ix1);
  else
    out.push_back({y, ix0, ix1});
}

}  // namespace

void ScanConverter::convert(const Figures& figures, FillRule rule, const Rect& bounds, std::vector<Span>& out) {
  out.clear();
  if (bounds.empty()) return;
  const int rows = bounds.height();

  // Every crossing of an edge with a row of pel centres. An edge holds the
  // rows from its lower end up to, not including, its upper end.
  crossings_.clear();
  const auto& pts = figures.points();
  for (const Figure& f : figures.figures()) {
    for (std::size_t i = 0; i < f.count; ++i) {
      // The modulo joins the last point back to the first, which closes the figure.
      DPoint a = pts[f.first + i], b = pts[f.first + (i + 1) % f.count];
      // A horizontal edge adds no crossing, and skipping it also keeps the slope's divisor from
      // being zero.
      if (a.y == b.y) continue;
      int winding = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      double first = std::max(std::ceil(a.y), static_cast<double>(bounds.yBottom));
      // An edge from y 1 to y 4 gives rows 1, 2 and 3. Where two edges meet end to end, the shared
      // row is therefore counted once and the inside state stays right.
      double last = std::min(std::ceil(b.y) - 1, static_cast<double>(bounds.yTop - 1));
      double slope = (b.x - a.x) / (b.y - a.y);
      for (double y = first; y <= last; ++y)
        crossings_.push_back({static_cast<int>(y), a.x + (y - a.y) * slope, winding});
    }
  }

  // Bucket by row, then order each row's few crossings by x.
  rowStart_.assign(static_cast<std::size_t>(rows) + 1, 0);
  // Counts go one slot up so that the running sum leaves the start of row r in slot r. Row counts
  // 2, 0, 3 give 0, 2, 2, 5.
  for (const Crossing& c : crossings_) ++rowStart_[c.y - bounds.yBottom + 1];
  for (int r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
  sorted_.resize(crossings_.size());
  // Placing advances each start to the end of its row, here 2, 2, 5, 5. The shift below restores
  // 0, 2, 2, 5.
  for (const Crossing& c : crossings_) sorted_[rowStart_[c.y - bounds.yBottom]++] = c;
  for (int r = rows; r > 0; --r) rowStart_[r] = rowStart_[r - 1];
  rowStart_[0] = 0;

  for (int r = 0; r < rows; ++r) {
    auto begin = sorted_.begin() + rowStart_[r], end = sorted_.begin() + rowStart_[r + 1];
    if (begin == end) continue;
    std::sort(begin, end, [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
    const int y = bounds.yBottom + r;
    int winding = 0;
    bool inside = false;
    double start = 0;
    for (auto it = begin; it != end; ++it) {
      // Two nested squares drawn in the same direction reach 2 in the middle: even, so a hole
      // under Alternate, but not zero, so filled under Winding.
      winding += rule == FillRule::Alternate ? 1 : it->winding;
      bool nowInside = rule == FillRule::Alternate ? (winding & 1) != 0 : winding != 0;
      if (nowInside && !inside) start = it->x;
      if (!nowInside && inside) emit(out, y, start, it->x, bounds);
      inside = nowInside;
    }
  }
}

}  // namespace tavro::gpi
