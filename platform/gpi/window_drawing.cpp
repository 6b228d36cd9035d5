// The window services' drawing calls, which draw through a presentation
// space without graphics calls of the program's own.
#include "platform/base/error.h"
#include "platform/gpi/graphics.h"
#include "pm/gpi.h"
#include "pm/win.h"

using tavro::SetLastError;
using tavro::gpi::Graphics;
using tavro::gpi::PresentationSpace;

namespace {

PresentationSpace* Ps(HPS hps) {
  PresentationSpace* ps = Graphics::Get().ps(hps);
  if (!ps) SetLastError(PMERR_INVALID_HPS);
  return ps;
}

}  // namespace

BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  PresentationSpace* ps = Ps(hps);
  if (!ps) return FALSE;
  if (!prcl) {
    SetLastError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  return ps->fillRect(*prcl, lColor);
}

BOOL APIENTRY WinInvertRect(HPS hps, PRECTL prcl) {
  PresentationSpace* ps = Ps(hps);
  if (!ps) return FALSE;
  if (!prcl) {
    SetLastError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  return ps->invertRect(*prcl);
}

LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                          ULONG flCmd) {
  PresentationSpace* ps = Ps(hps);
  if (!ps) return 0;
  if (!prcl) {
    SetLastError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  return ps->drawText(cchText, lpchText, *prcl, clrFore, clrBack, flCmd);
}
