// A two-dimensional affine transform in the layout of MATRIXLF: a point
// (x, y) maps to (x·m11 + y·m21 + m31, x·m12 + y·m22 + m32). Elements are
// doubles, which hold every FIXED value and every product of two exactly.
#pragma once

#include <cmath>

#include "pm/types.h"

namespace tavro::gpi {

struct DPoint {
  double x = 0;
  double y = 0;
};

constexpr double kFixedOne = 65536.0;

inline double FromFixed(FIXED fx) { return static_cast<double>(fx) / kFixedOne; }
// Rounds to the nearest FIXED value, saturating.
FIXED ToFixed(double v);
// Rounds to the nearest LONG, saturating.
LONG ToLong(double v);

struct Affine {
  double m11 = 1, m12 = 0;
  double m21 = 0, m22 = 1;
  double m31 = 0, m32 = 0;

  static Affine Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static Affine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine FromMatrixLF(const MATRIXLF& m);
  MATRIXLF toMatrixLF() const;

  DPoint apply(DPoint p) const { return {p.x * m11 + p.y * m21 + m31, p.x * m12 + p.y * m22 + m32}; }
  DPoint applyLinear(DPoint v) const { return {v.x * m11 + v.y * m21, v.x * m12 + v.y * m22}; }
  // This transform first, then `next`.
  Affine then(const Affine& next) const;
  double determinant() const { return m11 * m22 - m12 * m21; }
  bool invertible() const { return std::abs(determinant()) > 1e-12; }
  Affine inverse() const;  // only for invertible transforms
  // How far a unit step along x or y can reach: bounds the scale in any direction.
  double maxStretch() const;
  bool axisAligned() const { return m12 == 0 && m21 == 0; }
};

}  // namespace tavro::gpi
