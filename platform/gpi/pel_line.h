// Exact one-pel-wide lines: the pels a line touches, each once, without
// antialiasing, so that an inverting mix applied twice restores every pel.
#pragma once

#include <vector>

#include "platform/base/geometry.h"
#include "platform/gpi/affine.h"

namespace tavro::gpi {

// Device coordinates name pel centres: the pel nearest to p. Coordinates are
// clamped to a range far beyond any window so that arithmetic cannot overflow.
Point PelOf(DPoint p);

// Appends the pels of the line from `from` to `to`: one pel per step along
// the major axis, the minor coordinate rounded from the exact line. The end
// is included, the start unless `includeFrom` is false (a segment
// continuing another). Only pels inside `bounds` are appended; which pels
// belong to the line never depends on `bounds`.
void AppendLinePels(Point from, Point to, const Rect& bounds, std::vector<Point>& out, bool includeFrom = true);

}  // namespace tavro::gpi
