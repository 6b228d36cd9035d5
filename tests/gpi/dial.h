// Test support: the dial's rotation matrices, from the clock's sine table.
#pragma once

#include "pm/gpi.h"

namespace tavro::gpi::test {

// sin(6k degrees) in FIXED, as the clock's face table holds it.
constexpr FIXED kSine[60] = {
    0,      6850,   13625,  20251,  26655,  32767,  38521,  43852,  48702,  53019,
    56755,  59870,  62328,  64103,  65176,  65535,  65176,  64103,  62328,  59870,
    56755,  53019,  48702,  43852,  38521,  32768,  26656,  20251,  13625,  6850,
    0,      -6850,  -13625, -20251, -26655, -32767, -38520, -43851, -48702, -53019,
    -56755, -59870, -62328, -64103, -65176, -65535, -65177, -64103, -62328, -59870,
    -56755, -53019, -48702, -43852, -38521, -32768, -26656, -20252, -13626, -6850,
};

// The rotation to dial position k about the page point (100, 100),
// clockwise from 12 o'clock.
inline MATRIXLF DialMatrix(int k) {
  MATRIXLF m{};
  m.fxM11 = m.fxM22 = kSine[(k + 15) % 60];
  m.fxM12 = kSine[(k + 30) % 60];
  m.fxM21 = kSine[k];
  m.lM31 = m.lM32 = 100;
  m.lM33 = 1;
  return m;
}

inline MATRIXLF Matrix(double m11, double m12, double m21, double m22, LONG m31, LONG m32) {
  MATRIXLF m{};
  m.fxM11 = static_cast<FIXED>(m11 * 65536);
  m.fxM12 = static_cast<FIXED>(m12 * 65536);
  m.fxM21 = static_cast<FIXED>(m21 * 65536);
  m.fxM22 = static_cast<FIXED>(m22 * 65536);
  m.lM31 = m31;
  m.lM32 = m32;
  m.lM33 = 1;
  return m;
}

}  // namespace tavro::gpi::test
