// The field editing state machine. Every input handler turns what the user
// did into one event: select a field, spin the selected field, a digit for
// it, or deselect. Digits come in two stages: the first replaces the units
// digit, each following one pushes the units digit to the tens place.
#include "timedlg.h"

static void TimeDlgWarn(void) { WinAlarm(HWND_DESKTOP, WA_WARNING); }

void TimeDlgFocusGroup(HWND hwnd, SHORT sField) {
  HWND hwndFocus = WinQueryFocus(HWND_DESKTOP, FALSE);
  if (WinQueryWindow(hwndFocus, QW_PARENT, FALSE) != hwnd) return;
  WinSetFocus(HWND_DESKTOP, TIMEDLG_ISTIME(sField) ? hwndTimeGroup : hwndDateGroup);
}

static BOOL TimeDlgIsLeapYear(SHORT sYear) { return (sYear % 4 == 0 && sYear % 100 != 0) || sYear % 400 == 0; }

void TimeDlgWrapDate(SHORT sField) {
  SHORT& sValue = asFieldValue[sField];
  switch (sField) {
    case FLD_MONTH:
      if (sValue > 12) sValue = 1;
      if (sValue < 1) sValue = 12;
      TimeDlgWrapDate(FLD_DAY);
      break;

    case FLD_DAY: {
      SHORT sMonth = asFieldValue[FLD_MONTH];
      SHORT sDays = sMonth >= 0 && sMonth <= 12 ? asMonthDays[sMonth] : 0;
      if (sMonth == 2 && TimeDlgIsLeapYear(asFieldValue[FLD_YEAR])) sDays = 29;
      if (sValue > sDays) sValue = 1;
      if (sValue < 1) sValue = sDays;
      break;
    }

    case FLD_YEAR:
      if (sValue > 2079) sValue = 1980;
      if (sValue < 1980) sValue = 2079;
      TimeDlgWrapDate(FLD_DAY);
      break;
  }
}

static void TimeDlgSelect(HPS hpsDlg, HWND hwnd, SHORT sField) {
  BOOL fTime = TIMEDLG_ISTIME(sField);
  if (fTime)
    fTimeChanged = 1;
  else
    fDateChanged = 1;
  // The focus follows the edit into the field's group box.
  if (sSelField == FLD_NONE || TIMEDLG_ISTIME(sSelField) != fTime) TimeDlgFocusGroup(hwnd, sField);
  if (sSelField != FLD_NONE) asFieldShown[sSelField] = -1;
  sEntryField = sSelField;
  sSelField = sField;
  TimeDlgPaintFields(hpsDlg);
}

static void TimeDlgSpinTime(HPS hpsDlg, HWND hwnd, SHORT sStep) {
  if (!TIMEDLG_ISTIME(sSelField)) {
    TimeDlgFieldEvent(hpsDlg, hwnd, sStep > 0 ? FLD_HOUR : FLD_SECOND, 0);
    return;
  }
  SHORT& sValue = asFieldValue[sSelField];
  sValue = (SHORT)(sValue + sStep);
  if (sValue > asFieldMax[sSelField]) sValue = 0;
  if (sValue < 0) sValue = asFieldMax[sSelField];
  TimeDlgPaintFields(hpsDlg);
}

static void TimeDlgSpinDate(HPS hpsDlg, HWND hwnd, SHORT sStep) {
  if (!TIMEDLG_ISDATE(sSelField)) {
    SHORT sDateOrder = TavroQueryDateOrder();
    TimeDlgFieldEvent(hpsDlg, hwnd, sStep > 0 ? TimeDlgLeftmostDate(sDateOrder) : TimeDlgRightmostDate(sDateOrder), 0);
    return;
  }
  asFieldValue[sSelField] = (SHORT)(asFieldValue[sSelField] + sStep);
  TimeDlgWrapDate(sSelField);
  TimeDlgPaintFields(hpsDlg);
}

// The two digit stages on a working value.
static SHORT TimeDlgEnterDigit(SHORT sWork, SHORT sDigit) {
  if (sEntryField != sSelField) return (SHORT)(sWork - sWork % 10 + sDigit);
  return (SHORT)(sWork % 10 * 10 + sDigit);
}

// The hour on the 12-hour clock is typed as 1 to 12 within the half of the
// day that the indicator shows, and stays in that half: 12 and 0 are that
// half's twelve o'clock.
static BOOL TimeDlgTimeDigit(SHORT sDigit) {
  SHORT sValue = asFieldValue[sSelField];
  if (sSelField == FLD_HOUR && f12Hour) {
    SHORT sHalf = sValue < 12 ? 0 : 12;
    SHORT sResult = TimeDlgEnterDigit((SHORT)(sValue % 12), sDigit);
    if (sResult > 12) return FALSE;
    asFieldValue[FLD_HOUR] = (SHORT)(sResult % 12 + sHalf);
    return TRUE;
  }
  SHORT sResult = TimeDlgEnterDigit(sValue, sDigit);
  if (sResult > asFieldMax[sSelField]) return FALSE;
  asFieldValue[sSelField] = sResult;
  return TRUE;
}

// Two typed digits of the year always give 1980 to 2079.
static BOOL TimeDlgDateDigit(SHORT sDigit) {
  SHORT sValue = asFieldValue[sSelField];
  if (sSelField == FLD_YEAR) {
    if (sEntryField != sSelField) {
      asFieldValue[FLD_YEAR] = (SHORT)(sValue - sValue % 10 + sDigit);
    } else {
      SHORT sYear = (SHORT)(sValue % 10 * 10 + sDigit);
      asFieldValue[FLD_YEAR] = (SHORT)(sYear >= 80 ? 1900 + sYear : 2000 + sYear);
    }
    return TRUE;
  }
  // Month and day may stand at 0 while two digits are typed; the day is not
  // held against the month here, the clock refuses an impossible date.
  SHORT sResult = TimeDlgEnterDigit(sValue, sDigit);
  if (sResult > (sSelField == FLD_MONTH ? 12 : 31)) return FALSE;
  asFieldValue[sSelField] = sResult;
  return TRUE;
}

static void TimeDlgDigit(HPS hpsDlg, BOOL fAccepted) {
  if (!fAccepted) {
    TimeDlgWarn();
    sEntryField = FLD_NONE;
    return;
  }
  sEntryField = sSelField;
  TimeDlgPaintFields(hpsDlg);
}

static void TimeDlgDeselect(HPS hpsDlg) {
  if (sSelField == FLD_NONE) return;
  asFieldShown[sSelField] = -1;
  sSelField = FLD_NONE;
  TimeDlgPaintFields(hpsDlg);
}

void TimeDlgFieldEvent(HPS hpsDlg, HWND hwnd, SHORT sEvent, SHORT sDigit) {
  switch ((USHORT)sEvent) {
    case FLD_HOUR:
    case FLD_MINUTE:
    case FLD_SECOND:
    case FLD_MONTH:
    case FLD_DAY:
    case FLD_YEAR:
      TimeDlgSelect(hpsDlg, hwnd, sEvent);
      break;

    case EV_TIMEUP:
      TimeDlgSpinTime(hpsDlg, hwnd, 1);
      break;

    case EV_TIMEDOWN:
      TimeDlgSpinTime(hpsDlg, hwnd, -1);
      break;

    case EV_DATEUP:
      TimeDlgSpinDate(hpsDlg, hwnd, 1);
      break;

    case EV_DATEDOWN:
      TimeDlgSpinDate(hpsDlg, hwnd, -1);
      break;

    // A digit belongs to the selected field; the keyboard handler makes sure
    // one of the right group is selected.
    case EV_TIMEDIGIT:
      if (TIMEDLG_ISTIME(sSelField)) TimeDlgDigit(hpsDlg, TimeDlgTimeDigit(sDigit));
      break;

    case EV_DATEDIGIT:
      if (TIMEDLG_ISDATE(sSelField)) TimeDlgDigit(hpsDlg, TimeDlgDateDigit(sDigit));
      break;

    default:
      TimeDlgDeselect(hpsDlg);
      break;
  }
}

SHORT TimeDlgHitTest(SHORT x, SHORT y) {
  POINTL ptl = {x, y};
  for (SHORT f = 0; f < FLD_COUNT; f++)
    if (WinPtInRect(hab, &rclField[f], &ptl)) return f;
  return FLD_NONE;
}
