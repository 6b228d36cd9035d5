// The settings record: restored at creation, written on WM_SAVEAPPLICATION.
#include "tavro.h"

PREFERENCES prefs;

static CHAR szAppName[] = "TavroProgram 2.0";
static CHAR szKeyName[] = "Preferences";

// The part of [lLow, lLow + lSize) that lies in [lMin, lMax).
static LONG TavroSeen(LONG lLow, LONG lSize, LONG lMin, LONG lMax) {
  LONG lFrom = lLow < lMin ? lMin : lLow;
  LONG lTo = lLow + lSize > lMax ? lMax : lLow + lSize;
  return lTo > lFrom ? lTo - lFrom : 0;
}

// lValue moved into [lMin, lMax - lSize], or to lMin where that is empty.
static LONG TavroInside(LONG lValue, LONG lSize, LONG lMin, LONG lMax) {
  if (lValue > lMax - lSize) lValue = lMax - lSize;
  return lValue < lMin ? lMin : lValue;
}

// A restored frame must come up where the user can see and reach it: a
// record from another display, or a damaged one, may hold any rectangle.
// The desktop is every monitor together (its window rectangle, in desktop
// coordinates, reaches left of and below the origin where monitors lie
// there). A frame of no size takes the first start's size; one larger
// than the desktop is cut to it, one smaller than a frame can be made is
// raised to the smallest. Where less than a quarter of it lies on the
// desktop, or its top edge (the title bar) does not, it moves wholly onto
// the screen (the primary monitor, SV_CXSCREEN by SV_CYSCREEN from the
// origin); a frame the user left partly off an edge stays there. An icon has
// the size the frame gives it, whatever the record says: only its place is
// looked at. A maximized frame fills its monitor anyway.
static void TavroKeepOnScreen(HWND hwndFrame, PSWP pswp) {
  SWP swpDefault;
  TRACKINFO ti = {};
  RECTL rclDesk;
  LONG x = pswp->x, y = pswp->y, cx = pswp->cx, cy = pswp->cy;
  BOOL fIcon = (pswp->fs & SWP_MINIMIZE) != 0;

  if (pswp->fs & SWP_MAXIMIZE && !fIcon) return;
  if (!WinQueryWindowRect(HWND_DESKTOP, &rclDesk)) return;
  if (fIcon) {
    cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
  } else {
    if (cx <= 0 || cy <= 0) {
      TavroQueryDefaultPos(&swpDefault);
      cx = swpDefault.cx;
      cy = swpDefault.cy;
    }
    WinSendMsg(hwndFrame, WM_QUERYTRACKINFO, MPFROMSHORT(TF_MOVE), MPFROMP(&ti));
    if (cx > rclDesk.xRight - rclDesk.xLeft) cx = rclDesk.xRight - rclDesk.xLeft;
    if (cy > rclDesk.yTop - rclDesk.yBottom) cy = rclDesk.yTop - rclDesk.yBottom;
    if (cx < ti.ptlMinTrackSize.x) cx = ti.ptlMinTrackSize.x;
    if (cy < ti.ptlMinTrackSize.y) cy = ti.ptlMinTrackSize.y;
  }

  // 64 bits: four times a desktop's area need not fit in 32.
  if (4 * (long long)TavroSeen(x, cx, rclDesk.xLeft, rclDesk.xRight) *
              TavroSeen(y, cy, rclDesk.yBottom, rclDesk.yTop) <
          (long long)cx * cy ||
      y + cy > rclDesk.yTop || y + cy <= rclDesk.yBottom) {
    x = TavroInside(x, cx, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    y = TavroInside(y, cy, 0, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  }
  pswp->x = (SHORT)x;
  pswp->y = (SHORT)y;
  if (!fIcon) {
    pswp->cx = (SHORT)cx;
    pswp->cy = (SHORT)cy;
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
    TavroKeepOnScreen(hwndFrame, &prefs.swp);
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
