// Scan conversion of filled areas: the pels whose centres lie inside the
// figures by the fill rule, as runs along rows. A centre exactly on a left
// or lower edge is inside, on a right or upper edge outside, so figures
// that share an edge never share a pel.
#pragma once

#include <vector>

#include "platform/base/geometry.h"
#include "platform/gpi/figures.h"

namespace tavro::gpi {

enum class FillRule { Alternate, Winding };

// Pels x0 <= x < x1 of row y.
struct Span {
  int y;
  int x0, x1;
};

class ScanConverter {
 public:
  // Replaces `out` with the spans of the figures (each closed implicitly)
  // inside `bounds`, ordered by row and, within a row, by x; spans of a row
  // do not overlap.
  void convert(const Figures& figures, FillRule rule, const Rect& bounds, std::vector<Span>& out);

 private:
  struct Crossing {
    int y;
    double x;
    int winding;
  };
  std::vector<Crossing> crossings_;
  std::vector<Crossing> sorted_;
  std::vector<int> rowStart_;
};

}  // namespace tavro::gpi
