// Three-dimensional shading: each of the four part colours gets a darker and
// a lighter companion, derived from its RGB value and mapped back to the
// nearest colour the presentation space offers. Drawing never derives
// colours itself, so painting costs no colour queries.
#include "analog.h"

SHADES shdFace;
SHADES shdTicks;
SHADES shdHands;
SHADES shdBackground;

BYTE Darken(BYTE c) { return c > 80 ? (BYTE)(c - 80) : 0; }

BYTE Lighten(BYTE c) { return c < 191 ? (BYTE)(c + 64) : 255; }

static LONG PackRGB(BYTE bRed, BYTE bGreen, BYTE bBlue) {
  return ((LONG)bRed << 16) | ((LONG)bGreen << 8) | (LONG)bBlue;
}

void ShadeRecord(SHADES* pshd) {
  LONG rgb = GpiQueryRGBColor(hps, 0, pshd->clrBase);
  BYTE bRed = (BYTE)(rgb >> 16);
  BYTE bGreen = (BYTE)(rgb >> 8);
  BYTE bBlue = (BYTE)rgb;

  pshd->clrDark = GpiQueryColorIndex(hps, 0, PackRGB(Darken(bRed), Darken(bGreen), Darken(bBlue)));
  pshd->clrLight = GpiQueryColorIndex(hps, 0, PackRGB(Lighten(bRed), Lighten(bGreen), Lighten(bBlue)));
}

void DeriveShades(void) {
  shdFace.clrBase = prefs.clrFace;
  shdBackground.clrBase = prefs.clrBackground;
  shdHands.clrBase = prefs.clrMinuteHand;
  shdTicks.clrBase = prefs.clrTickMarks;

  ShadeRecord(&shdTicks);
  ShadeRecord(&shdFace);
  ShadeRecord(&shdHands);
  ShadeRecord(&shdBackground);
}

LONG ShadeColor(const SHADES* pshd, USHORT usShade) {
  switch (usShade) {
    case SHADE_DARK:
      return pshd->clrDark;
    case SHADE_LIGHT:
      return pshd->clrLight;
    default:
      return pshd->clrBase;
  }
}
