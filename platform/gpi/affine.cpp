/*
 * Converts transforms between MATRIXLF and doubles, and composes and inverts them. Points are row
 * vectors, so the left factor of a product acts first; converting back to MATRIXLF rounds each
 * element.
 */
#include "platform/gpi/affine.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavro::gpi {
namespace {

template <class T>
T RoundSaturating(double v) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  // clamp would let a NaN through to the cast.
  if (std::isnan(v)) return 0;
  // Halves go up: 2.5 gives 3 and -2.5 gives -2. Clamping comes before the cast, which is
  // undefined out of range.
  return static_cast<T>(std::clamp(std::floor(v + 0.5), lo, hi));
}

}  // namespace

FIXED ToFixed(double v) { return RoundSaturating<std::int32_t>(v * kFixedOne); }
LONG ToLong(double v) { return RoundSaturating<std::int32_t>(v); }

Affine Affine::FromMatrixLF(const MATRIXLF& m) {
  return {FromFixed(m.fxM11), FromFixed(m.fxM12), FromFixed(m.fxM21), FromFixed(m.fxM22),
          static_cast<double>(m.lM31), static_cast<double>(m.lM32)};
}

MATRIXLF Affine::toMatrixLF() const {
  MATRIXLF m{};
  m.fxM11 = ToFixed(m11);
  m.fxM12 = ToFixed(m12);
  m.fxM21 = ToFixed(m21);
  m.fxM22 = ToFixed(m22);
  m.lM31 = ToLong(m31);
  m.lM32 = ToLong(m32);
  m.lM33 = 1;
  return m;
}

Affine Affine::then(const Affine& n) const {
  return {m11 * n.m11 + m12 * n.m21, m11 * n.m12 + m12 * n.m22,
          m21 * n.m11 + m22 * n.m21, m21 * n.m12 + m22 * n.m22,
          m31 * n.m11 + m32 * n.m21 + n.m31, m31 * n.m12 + m32 * n.m22 + n.m32};
}

Affine Affine::inverse() const {
  double det = determinant();
  Affine r{m22 / det, -m12 / det, -m21 / det, m11 / det, 0, 0};
  // Carries the translation back through the inverted linear part: for x' = 2x + 10, r.m11 is 0.5
  // and r.m31 is -5.
  r.m31 = -(m31 * r.m11 + m32 * r.m21);
  r.m32 = -(m31 * r.m12 + m32 * r.m22);
  return r;
}

double Affine::maxStretch() const {
  return std::max(std::hypot(m11, m12), std::hypot(m21, m22));
}

}  // namespace tavro::gpi
