// The settings record: restored at creation, written on WM_SAVEAPPLICATION.
#include "tavro.h"

PREFERENCES prefs;

static CHAR szAppName[] = "TavroProgram 2.0";
static CHAR szKeyName[] = "Preferences";

// A record's frame rectangle must be one the user can see and reach: a
// frame of no size, one larger than the screen, or one wholly off the
// screen (a record from another display, or a damaged one) would leave the
// clock unusable. Such parts fall back to the first start's rectangle.
static void TavroKeepOnScreen(PSWP pswp) {
  SWP swpDefault;
  LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  TavroQueryDefaultPos(&swpDefault);
  if (pswp->cx <= 0 || pswp->cy <= 0) {
    pswp->cx = swpDefault.cx;
    pswp->cy = swpDefault.cy;
  }
  if (pswp->cx > cxScreen) pswp->cx = (SHORT)cxScreen;
  if (pswp->cy > cyScreen) pswp->cy = (SHORT)cyScreen;
  if (pswp->x >= cxScreen || pswp->y >= cyScreen || pswp->x + pswp->cx <= 0 || pswp->y + pswp->cy <= 0) {
    pswp->x = swpDefault.x;
    pswp->y = swpDefault.y;
  }
}

void TavroRestorePreferences(HWND hwndFrame) {
  PREFERENCES prefsRead = {};
  USHORT cb = sizeof prefsRead;
  SWP swpDefault;

  // Read into a cleared record so that a short entry leaves the fields
  // beyond it 0 and a failed read leaves nothing behind.
  if (WinQueryProfileData(hab, szAppName, szKeyName, &prefsRead, &cb)) {
    prefs = prefsRead;
    // The stored handles belong to an earlier run; only the minimized and
    // maximized states of the stored flags are kept.
    prefs.swp.hwnd = hwndFrame;
    prefs.swp.hwndInsertBehind = HWND_TOP;
    prefs.swp.fs = (USHORT)((prefs.swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE)) | SWP_SIZE | SWP_MOVE | SWP_SHOW |
                            SWP_ACTIVATE);
    TavroKeepOnScreen(&prefs.swp);
    WinSetMultWindowPos(hab, &prefs.swp, 1);
    return;
  }

  prefs.usMajorTickPref = TICKS_ALWAYS;
  prefs.usMinorTickPref = TICKS_NOTICONIC;
  prefs.clrBackground = CLR_DARKCYAN;
  prefs.clrFace = CLR_CYAN;
  prefs.clrTickMarks = CLR_PINK;
  prefs.clrMinuteHand = CLR_DARKPINK;
  prefs.fControlsHidden = 0;
  prefs.usDispMode = DM_TIME | DM_ANALOG;

  TavroQueryDefaultPos(&swpDefault);
  WinSetWindowPos(hwndFrame, 0, swpDefault.x, swpDefault.y, swpDefault.cx, swpDefault.cy,
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  WinQueryWindowPos(hwndFrame, &prefs.swp);
}

// The live frame position replaces the stored one, minimized or maximized
// state included; the result is the profile write's.
BOOL TavroSaveApplication(HWND hwndFrame) {
  WinQueryWindowPos(hwndFrame, &prefs.swp);
  return WinWriteProfileData(hab, szAppName, szKeyName, &prefs, sizeof prefs);
}
