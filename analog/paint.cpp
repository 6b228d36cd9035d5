// WM_PAINT of the client: the complete analog face as of dtLast, the time
// the last tick drew, so that the picture is what the next tick expects to
// erase. Digital mode is the digital readout's business.
#include "analog.h"

void TavroPaint(HWND hwnd) {
  if (!(prefs.usDispMode & DM_ANALOG)) {
    TavroPaintDigital(hwnd);
    return;
  }

  RECTL rclUpdate = {};
  WinBeginPaint(hwnd, hps, &rclUpdate);
  WinFillRect(hps, &rclUpdate, prefs.clrBackground);

  if (fFaceShown) {
    DrawFace(hps);
    DrawFaceCentre(hps);
    DrawDateWindow(hps);

    // Both shadows under both hands; the minute hand and its hub on top.
    DrawHand(hps, HAND_HOUR_SHADOW, dtLast.hours);
    DrawHand(hps, HAND_MINUTE_SHADOW, dtLast.minutes);
    DrawHand(hps, HAND_HOUR, dtLast.hours);
    DrawHand(hps, HAND_MINUTE, dtLast.minutes);

    if (TicksShown(prefs.usMajorTickPref)) DrawTicks(hps, DRAW_MAJOR_TICKS);
    if (TicksShown(prefs.usMinorTickPref)) DrawTicks(hps, DRAW_MINOR_TICKS);

    if (!fMinimized) DrawHand(hps, HAND_SECOND, dtLast.seconds);
  }

  WinEndPaint(hps);
}
