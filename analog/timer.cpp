// WM_TIMER of the client: moves the face from dtLast to the current time in
// place. An ordinary second inverts the second hand away and back in at the
// new position; a new minute repaints the centre disc (which wipes the old
// hands and the old second hand), the date window and the hands, and so
// does a tick that finds the hour hand, the date or the zone changed
// within the same minute (the clock was set, or the system's zone).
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
  // That ring touches the inner ends of the tick marks, the minor strokes'
  // as well as the major blocks', and the new shadow may too: the marks go
  // back on top, as a paint layers them.
  if (TicksShown(prefs.usMajorTickPref)) DrawTicks(hps, DRAW_MAJOR_TICKS);
  if (TicksShown(prefs.usMinorTickPref)) DrawTicks(hps, DRAW_MINOR_TICKS);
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

// What only the centre's redraw puts right: the minute hand, the hour hand,
// the date window's date.
static BOOL CentreOutdated(const DATETIME* pdt) {
  return pdt->minutes != dtLast.minutes || pdt->hours != dtLast.hours || pdt->day != dtLast.day ||
         pdt->month != dtLast.month || pdt->year != dtLast.year || pdt->timezone != dtLast.timezone;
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
    if (CentreOutdated(&dt))
      DrawNewMinute(&dt);
    else
      DrawNewSecond(&dt);
  }

  dtLast = dt;
}
