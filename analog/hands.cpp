// The hands: hour and minute hands filled and outlined with a centre line,
// their shadows cast 3 units toward the lower right, and the second hand, a
// line drawn by inverting the pels it touches so that drawing it again at
// the same position restores them.
#include "analog.h"

static void FillOutline(HPS hps, PPOINTL aptlOutline, LONG clr) {
  GpiSetColor(hps, clr);
  GpiBeginPath(hps, 1);
  GpiSetCurrentPosition(hps, &aptlOutline[0]);
  GpiPolyLine(hps, 5, aptlOutline);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
}

static void DrawSolidHand(HPS hps, PPOINTL aptlOutline, PPOINTL aptlLine) {
  FillOutline(hps, aptlOutline, shdHands.clrBase);

  GpiSetColor(hps, shdHands.clrDark);
  GpiSetCurrentPosition(hps, &aptlOutline[0]);
  GpiPolyLine(hps, 5, aptlOutline);

  GpiSetColor(hps, shdHands.clrDark);
  GpiSetCurrentPosition(hps, &aptlLine[0]);
  GpiLine(hps, &aptlLine[1]);
}

static void DrawShadow(HPS hps, PPOINTL aptlOutline) {
  GpiSetModelTransformMatrix(hps, 9, &matlfShadow, TRANSFORM_ADD);
  FillOutline(hps, aptlOutline, shdFace.clrDark);
}

void DrawHand(HPS hps, USHORT usKind, USHORT usPos) {
  SetRotation(hps, &matlfHand, usPos);
  switch (usKind) {
    case HAND_HOUR:
      DrawSolidHand(hps, aptlHourHand, aptlHourLine);
      break;
    case HAND_MINUTE: {
      DrawSolidHand(hps, aptlMinuteHand, aptlMinuteLine);
      POINTL ptlHub = {0, 0};  // in the outline colour still set
      GpiSetCurrentPosition(hps, &ptlHub);
      GpiFullArc(hps, DRO_OUTLINEFILL, FX_HUB_RADIUS);
      break;
    }
    case HAND_HOUR_SHADOW:
      DrawShadow(hps, aptlHourHand);
      break;
    case HAND_MINUTE_SHADOW:
      DrawShadow(hps, aptlMinuteHand);
      break;
    case HAND_SECOND:
      // The colour does not matter: inversion does not depend on it.
      GpiSetMix(hps, FM_INVERT);
      GpiSetCurrentPosition(hps, &aptlSecondHand[0]);
      GpiPolyLine(hps, 2, aptlSecondHand);
      GpiSetMix(hps, FM_OVERPAINT);
      break;
    default:
      break;
  }
}

// The hour hand moves one dial position every 12 minutes.
UCHAR HourHandPosition(UCHAR uchHours, UCHAR uchMinutes) {
  return (UCHAR)((uchHours * 5) % 60 + uchMinutes / 12);
}
