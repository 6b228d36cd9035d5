// The date window: a small sunken box with the date, inside the face below
// its centre or in the free part of a tall or wide client area. The layout
// decides where it goes, how large it is and its colours.
#include "analog.h"

static void FillBand(HPS hps, PPOINTL aptlBand, LONG clr) {
  GpiSetColor(hps, clr);
  GpiSetCurrentPosition(hps, &aptlBand[0]);
  GpiBeginPath(hps, 1);
  GpiPolyLine(hps, 5, &aptlBand[1]);
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
}

void DrawDateWindow(HPS hps) {
  if (!(prefs.usDispMode & DM_DATE) || fMinimized) return;

  CHAR szDate[10] = {};
  TavroFormatDate(szDate);

  // A date-window point (x, y) lands on the page at ((x + tx) s, (y + ty) s).
  GpiSetModelTransformMatrix(hps, 9, &matlfDateShift, TRANSFORM_REPLACE);
  GpiSetModelTransformMatrix(hps, 9, &matlfDateScale, TRANSFORM_ADD);

  // The box is filled every time, also when the date equals the one the
  // digital readout last drew: outside the face the minute update clears
  // nothing beneath it, and antialiased text drawn over itself grows bold.
  GpiSetColor(hps, clrDateBox);
  GpiSetCurrentPosition(hps, &aptlDateBox[0]);
  GpiBox(hps, DRO_FILL, &aptlDateBox[1], 0, 0);

  GpiSetColor(hps, clrDateText);
  GpiSetCharMode(hps, CM_MODE3);
  GpiSetCurrentPosition(hps, &ptlDateText);
  GpiCharString(hps, 8, szDate);

  FillBand(hps, aptlDateUpperLeft, clrDateUpperLeft);
  FillBand(hps, aptlDateLowerRight, clrDateLowerRight);
}
