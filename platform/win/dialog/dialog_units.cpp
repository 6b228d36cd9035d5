/*
 * Converts between dialog units and pels, both ways scaled by the system font's character cell;
 * WinMapDlgPoints rewrites the caller's points in place.
 */
#include <cmath>

#include "platform/base/error.h"
#include "platform/gpi/graphics.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"

namespace tavro::win {

Size DialogUnitDivisors() { return gpi::Graphics::Get().metrics().charCell; }

// Dividing by 4.0 keeps the fraction for lround, which takes halves away from zero: 5 units at
// width 6 give 7.5, so 8.
int DialogUnitsToPelsX(int du) { return static_cast<int>(std::lround(du * DialogUnitDivisors().cx / 4.0)); }
int DialogUnitsToPelsY(int du) { return static_cast<int>(std::lround(du * DialogUnitDivisors().cy / 8.0)); }

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

BOOL APIENTRY WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, USHORT cwpt, BOOL fCalcWindowCoords) {
  if (!FindWindow(hwndDlg)) return FALSE;
  // A null array is accepted when the count is zero.
  if (cwpt > 0 && !prgwptl) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  Size cell = DialogUnitDivisors();
  for (USHORT i = 0; i < cwpt; ++i) {
    POINTL& p = prgwptl[i];
    if (fCalcWindowCoords) {
      p.x = DialogUnitsToPelsX(p.x);
      p.y = DialogUnitsToPelsY(p.y);
    } else {
      // The inverse, also rounded: 8 pels at width 6 give 5.33, so 5.
      p.x = std::lround(p.x * 4.0 / cell.cx);
      p.y = std::lround(p.y * 8.0 / cell.cy);
    }
  }
  return TRUE;
}
