// WM_TIMER of the client: moves the face from dtLast to the current time in
// place. An ordinary second inverts the second hand away and back in at the
// new position; a new minute repaints the centre disc (which wipes the old
// hands and the old second hand), the date window and the hands.
#include "analog.h"

static void DrawNewMinute(const DATETIME* pdt) {
  DrawFaceCentre(hps);
  DrawDateWindow(hps);
  DrawHand(hps, HAND_HOUR_SHADOW, pdt->hours);
  DrawHand(hps, HAND_MINUTE_SHADOW, pdt->minutes);
  DrawHand(hps, HAND_HOUR, pdt->hours);
  DrawHand(hps, HAND_MINUTE, pdt->minutes);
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
