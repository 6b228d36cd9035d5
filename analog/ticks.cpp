// Tick marks: twelve bevelled blocks at the hours, forty-eight strokes at
// the other minutes. They lie outside the centre disc, so only a full paint
// draws them.
#include "analog.h"

void FillFacet(HPS hps, PPOINTL aptl, LONG clr) {
  GpiSetColor(hps, clr);
  GpiBeginPath(hps, 1);
  GpiSetCurrentPosition(hps, &aptl[0]);
  GpiPolyLine(hps, 3, &aptl[1]);
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
}

static void DrawMajorTicks(HPS hps) {
  for (USHORT k = 0; k < 60; k += 5) {
    SetRotation(hps, &matlfTick, k);
    for (USHORT j = 0; j < 4; j++)
      FillFacet(hps, aaptlTickFacet[j], ShadeColor(&shdTicks, abTickShade[k / 5][j]));
    GpiSetColor(hps, shdTicks.clrBase);
    GpiSetCurrentPosition(hps, &aptlTickTop[0]);
    GpiBox(hps, DRO_FILL, &aptlTickTop[1], 0, 0);
  }
}

static void DrawMinorTicks(HPS hps) {
  GpiSetColor(hps, shdFace.clrDark);
  for (USHORT k = 0; k < 60; k++) {
    if (k % 5 == 0) continue;
    SetRotation(hps, &matlfTick, k);
    GpiSetCurrentPosition(hps, &aptlMinorTick[0]);
    GpiBox(hps, DRO_FILL, &aptlMinorTick[1], 0, 0);
  }
}

void DrawTicks(HPS hps, USHORT fsWhich) {
  if (fsWhich & DRAW_MAJOR_TICKS) DrawMajorTicks(hps);
  if (fsWhich & DRAW_MINOR_TICKS) DrawMinorTicks(hps);
}

// Whether a kind of tick mark is drawn under its preference; a value the
// program does not know draws nothing.
BOOL TicksShown(USHORT usTickPref) {
  switch (usTickPref) {
    case TICKS_ALWAYS:
      return TRUE;
    case TICKS_NOTICONIC:
      return fMinimized == 0;
    default:
      return FALSE;
  }
}
