// The dialog's lifecycle: the once-a-second refresh from the clock, Set and
// Cancel, and the minimized dialog frame. Each part (time, date) follows the
// clock until the user touches it, and only the parts touched are written.
#include "timedlg.h"

void TimeDlgTimer(HWND hwnd, MPARAM mp1) {
  HPS hpsDlg = WinGetPS(hwnd);
  if (SHORT1FROMMP(mp1) == 1) {
    if (!fTimeChanged) TimeDlgReadTime();
    if (!fDateChanged) TimeDlgReadDate();
    TimeDlgPaintFields(hpsDlg);
  }
  WinReleasePS(hpsDlg);
}

// Read, replace one part, write the whole back: the other part stays as
// the clock has it.
void TimeDlgSetTime(void) {
  DATETIME dt;
  DosGetDateTime(&dt);
  dt.hours = (UCHAR)asFieldValue[FLD_HOUR];
  dt.minutes = (UCHAR)asFieldValue[FLD_MINUTE];
  dt.seconds = (UCHAR)asFieldValue[FLD_SECOND];
  if (DosSetDateTime(&dt)) WinAlarm(HWND_DESKTOP, WA_WARNING);
}

void TimeDlgSetDate(void) {
  DATETIME dt;
  DosGetDateTime(&dt);
  dt.day = (UCHAR)asFieldValue[FLD_DAY];
  dt.month = (UCHAR)asFieldValue[FLD_MONTH];
  dt.year = (USHORT)asFieldValue[FLD_YEAR];
  if (DosSetDateTime(&dt)) WinAlarm(HWND_DESKTOP, WA_WARNING);
}

// The main window stops forwarding its timer before the dialog goes.
static void TimeDlgDismiss(HWND hwnd) {
  hwndTimeDlg = 0;
  WinDismissDlg(hwnd, 0);
}

void TimeDlgCommand(HWND hwnd, MPARAM mp1) {
  switch (SHORT1FROMMP(mp1)) {
    case DID_OK:
      if (fTimeChanged) TimeDlgSetTime();
      if (fDateChanged) TimeDlgSetDate();
      TimeDlgDismiss(hwnd);
      break;

    case DID_CANCEL:
      TimeDlgDismiss(hwnd);
      break;
  }
}

// A minimized dialog cannot be set: its Set button goes, and stays hidden
// until the dialog closes.
void TimeDlgMinMax(HWND hwnd, MPARAM mp1) {
  PSWP pswp = (PSWP)PVOIDFROMMP(mp1);
  fDlgMinimized = pswp && (pswp->fs & SWP_MINIMIZE) ? 1 : 0;
  if (fDlgMinimized) WinShowWindow(WinWindowFromID(hwnd, DID_OK), FALSE);
}
