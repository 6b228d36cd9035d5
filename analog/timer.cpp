// WM_TIMER of the client: moves the face from dtLast to the current time in
// place. An ordinary second inverts the second hand away and back in at the
// new position; a new minute repaints the centre disc (which wipes the old
// hands and the old second hand), the date window and the hands.
#include "analog.h"

static void DrawNewMinute(const DATETIME* pdt) {
  POINTL ptlCentre = {0, 0};

  // The centre disc wipes the old hands and the old second hand; the tip of
  // the old minute hand's shadow, which can lie just outside it toward the
  // lower right, goes with a narrow ring beyond the disc.
  DrawFaceCentre(hps);
  FillRing(hps, ptlCentre, FX_CENTRE_RADIUS, FX_SHADOW_REACH, shdFace.clrBase);
  DrawDateWindow(hps);
  DrawHand(hps, HAND_HOUR_SHADOW, pdt->hours);
  DrawHand(hps, HAND_MINUTE_SHADOW, pdt->minutes);
  DrawHand(hps, HAND_HOUR, pdt->hours);
  DrawHand(hps, HAND_MINUTE, pdt->minutes);
  // That ring touches the inner edge of the major tick blocks, and the new
  // shadow may too: the blocks go back on top, as a paint layers them.
  if (TicksShown(prefs.usMajorTickPref)) DrawTicks(hps, DRAW_MAJOR_TICKS);
  if (!fMinimized) {
    GpiSetMix(hps, FM_INVERT);
    DrawHand(hps, HAND_SECOND, pdt->seconds);
  }
}

static void DrawNewSecond(const DATETIME* pdt) {
  if (fMinimized) return;
  GpiSetMix(hps, FM_INVERT);
  DrawHand(hps, HAND_SECOND, dtLast.seconds);  // erases the old second hand
  DrawHand(hps, HAND_SECOND, pdt->seconds);
}

void TavroTimer(HWND hwnd) {
  if (!(prefs.usDispMode & DM_ANALOG)) {
    TavroDrawDigital(hwnd);
    return;
  }

  DATETIME dt;
  DosGetDateTime(&dt);
  dt.hours = HourHandPosition(dt.hours, dt.minutes);

  if (fFaceShown) {
    if (dt.minutes != dtLast.minutes)
      DrawNewMinute(&dt);
    else
      DrawNewSecond(&dt);
  }

  dtLast = dt;
}
