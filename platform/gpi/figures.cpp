/*
 * Keeps polygons as one flat point list plus records that each hold a first index and a count. A
 * new point is counted in the last record, so a figure has to be begun before points are added.
 * The circle and box builders work out vertices in world coordinates, map them through the
 * transform and append them as closed figures, choosing the segment count from the size on the
 * device.
 */
#include "platform/gpi/figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavro::gpi {
namespace {

constexpr double kFlatness = 0.2;  // pels
constexpr int kMaxCircleSegments = 4096;

// Segments for a curve of radius r pels: a multiple of four, so that the
// extreme points of a circle are vertices.
int SegmentsFor(double r) {
  int n = 8;
  if (r > kFlatness) {
    // A chord spanning the angle 2a strays r * (1 - cos a) from its arc, so pi / a chords keep
    // within the flatness. For r = 100, a is about 0.0633, which gives 50 segments, rounded up to
    // 52 below.
    double a = std::acos(1.0 - kFlatness / r);
    double want = std::ceil(std::numbers::pi / a);
    n = static_cast<int>(std::min<double>(want, kMaxCircleSegments));
  }
  n = std::max(8, (n + 3) / 4 * 4);
  return n;
}

}  // namespace

void Figures::clear() {
  points_.clear();
  figures_.clear();
  open_ = false;
}

void Figures::beginFigure(DPoint start) {
  figures_.push_back({points_.size(), 0, false});
  open_ = true;
  add(start);
}

void Figures::lineTo(DPoint p) {
  if (open_) add(p);
}

void Figures::closeFigure() {
  if (!open_) return;
  // Only the flag is set; the start point is not repeated at the end.
  figures_.back().closed = true;
  open_ = false;
}

void Figures::endFigure() { open_ = false; }

void Figures::beginClosed() {
  open_ = false;
  figures_.push_back({points_.size(), 0, true});
}

DBounds Figures::bounds() const {
  if (points_.empty()) return {};
  DBounds b{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const DPoint& p : points_) {
    b.xMin = std::min(b.xMin, p.x);
    b.yMin = std::min(b.yMin, p.y);
    b.xMax = std::max(b.xMax, p.x);
    b.yMax = std::max(b.yMax, p.y);
  }
  return b;
}

void AddCircle(Figures& out, const Affine& toDevice, DPoint centre, double radius) {
  radius = std::abs(radius);
  int n = SegmentsFor(radius * toDevice.maxStretch());
  out.beginClosed();
  for (int i = 0; i < n; ++i) {
    double t = 2 * std::numbers::pi * i / n;
    // Exact values at the quarter turns keep the circle's extremes exact.
    double c = (i * 4 % n == 0) ? std::round(std::cos(t)) : std::cos(t);
    double s = (i * 4 % n == 0) ? std::round(std::sin(t)) : std::sin(t);
    out.add(toDevice.apply({centre.x + radius * c, centre.y + radius * s}));
  }
}

void AddBox(Figures& out, const Affine& toDevice, DPoint a, DPoint b, double hRound, double vRound) {
  double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  // The rounding is a full axis, hence the half, and it is capped at half the side: a box 10 wide
  // with hRound 30 gets rx = 5.
  double rx = std::min(std::abs(hRound) / 2, (x1 - x0) / 2);
  double ry = std::min(std::abs(vRound) / 2, (y1 - y0) / 2);
  out.beginClosed();
  if (rx <= 0 || ry <= 0) {
    out.add(toDevice.apply({x0, y0}));
    out.add(toDevice.apply({x1, y0}));
    out.add(toDevice.apply({x1, y1}));
    out.add(toDevice.apply({x0, y1}));
    return;
  }
  // Quarter ellipses at the corners, counter-clockwise from the lower right.
  int quarter = SegmentsFor(std::max(rx, ry) * toDevice.maxStretch()) / 4;
  const DPoint centres[4] = {{x1 - rx, y0 + ry}, {x1 - rx, y1 - ry}, {x0 + rx, y1 - ry}, {x0 + rx, y0 + ry}};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= quarter; ++i) {
      // Corner k sweeps from (k - 1) to k quarter turns, both ends included; the straight sides
      // arise between one arc's last point and the next arc's first.
      double t = std::numbers::pi / 2 * (k - 1 + static_cast<double>(i) / quarter);
      out.add(toDevice.apply({centres[k].x + rx * std::cos(t), centres[k].y + ry * std::sin(t)}));
    }
  }
}

}  // namespace tavro::gpi
