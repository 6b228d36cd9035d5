// The Date/Time dialog's procedure: routes each message to its handler.
// While the dialog frame is minimized only the timer, the commands and the
// default processing run.
#include "timedlg.h"

// While no field is selected, a paint rereads the clock for whichever group's flag is zero.
USHORT fTimeChanged;
USHORT fDateChanged;
USHORT fDlgMinimized;
SHORT sSelField = FLD_NONE;
SHORT sEntryField = FLD_NONE;
SHORT asFieldValue[FLD_COUNT];
// Values as last drawn, after the 12-hour and two-digit-year conversion; TimeDlgPaint sets them to
// -1 to force every field to be redrawn.
SHORT asFieldShown[FLD_COUNT];
constexpr SHORT asFieldMax[3] = {23, 59, 59};
// Indexed by month number from 1, so entry 0 is filler; February has its common-year 28.
constexpr SHORT asMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
HWND hwndTimeGroup;
HWND hwndDateGroup;
HWND hwndTimeScroll;
HWND hwndDateScroll;
RECTL rclField[FLD_COUNT];
RECTL rclTimeSep[2];
RECTL rclAmPm;
// Slots from left to right; TimeDlgArrangeDate copies them into rclField, so under date order 1
// slot 0 becomes the day's rectangle.
RECTL rclDatePos[3];
RECTL rclDateSep[2];
SHORT asPrevField[FLD_COUNT];
SHORT asNextField[FLD_COUNT];
SHORT sFirstTimeField;
SHORT sFirstDateField;

static void TimeDlgPaintMessage(HWND hwnd) {
  HPS hpsDlg = WinGetPS(hwnd);
  TimeDlgPaint(hpsDlg);
  WinReleasePS(hpsDlg);
}

static void TimeDlgButton1Down(HWND hwnd, MPARAM mp1) {
  HPS hpsDlg = WinGetPS(hwnd);
  TimeDlgFieldEvent(hpsDlg, hwnd, TimeDlgHitTest((SHORT)SHORT1FROMMP(mp1), (SHORT)SHORT2FROMMP(mp1)), 0);
  WinReleasePS(hpsDlg);
}

MRESULT EXPENTRY TIMEDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      hwndTimeDlg = hwnd;
      TimeDlgInit(hwnd);
      return 0;

    case WM_PAINT:
      if (fDlgMinimized) return WinDefDlgProc(hwnd, msg, mp1, mp2);
      // Default processing goes first: it validates the update region, which drawing through
      // WinGetPS does not.
      WinDefDlgProc(hwnd, msg, mp1, mp2);
      TimeDlgPaintMessage(hwnd);
      return 0;

    case WM_CHAR:
      if (!fDlgMinimized) TimeDlgKey(hwnd, mp1, mp2);
      return 0;

    case WM_BUTTON1DOWN:
      if (!fDlgMinimized) TimeDlgButton1Down(hwnd, mp1);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);

    case WM_VSCROLL:
      // The high word of mp2 is the scroll command, the low word of mp1 the scroll bar's id.
      if (!fDlgMinimized) TimeDlgScroll(hwnd, SHORT2FROMMP(mp2), SHORT1FROMMP(mp1));
      return 0;

    case WM_COMMAND:
      TimeDlgCommand(hwnd, mp1);
      return 0;

    case WM_TIMER:
      TimeDlgTimer(hwnd, mp1);
      return 0;

    case WM_MINMAXFRAME:
      TimeDlgMinMax(hwnd, mp1);
      return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
