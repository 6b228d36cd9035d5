// The window services' drawing calls, which draw through a presentation
// space without graphics calls of the program's own.
#include "platform/gpi/api_checks.h"
#include "pm/gpi.h"
#include "pm/win.h"

using tavro::gpi::CheckedPs;
using tavro::gpi::Given;
using tavro::gpi::PresentationSpace;

BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(prcl)) return FALSE;
  return ps->fillRect(*prcl, lColor);
}

BOOL APIENTRY WinInvertRect(HPS hps, PRECTL prcl) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(prcl)) return FALSE;
  return ps->invertRect(*prcl);
}

LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                          ULONG flCmd) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(prcl)) return 0;
  return ps->drawText(cchText, lpchText, *prcl, clrFore, clrBack, flCmd);
}
