// Painting the Date/Time dialog: the separators, the fields and the
// morning/afternoon indicator. Between paints only what changed is drawn
// again; nothing is allocated.
#include "timedlg.h"

static constexpr ULONG DT_FIELD = DT_CENTER | DT_VCENTER;

void TimeDlgReadTime(void) {
  DATETIME dt;
  DosGetDateTime(&dt);
  asFieldValue[FLD_HOUR] = dt.hours;
  asFieldValue[FLD_MINUTE] = dt.minutes;
  asFieldValue[FLD_SECOND] = dt.seconds;
}

void TimeDlgReadDate(void) {
  DATETIME dt;
  DosGetDateTime(&dt);
  asFieldValue[FLD_MONTH] = dt.month;
  asFieldValue[FLD_DAY] = dt.day;
  asFieldValue[FLD_YEAR] = (SHORT)dt.year;
}

// A field's value as the user sees it: the hour on the 12-hour clock when the
// national settings ask for it, the year in two digits.
static SHORT TimeDlgDisplayValue(SHORT sField) {
  SHORT sValue = asFieldValue[sField];
  if (sField == FLD_HOUR && f12Hour) {
    if (sValue > 12) return (SHORT)(sValue - 12);
    if (sValue == 0) return 12;
  }
  if (sField == FLD_YEAR) return (SHORT)(sValue % 100);
  return sValue;
}

// The leftmost field of each group pads with a space unless the national
// settings ask for leading zeros; the others always pad with "0".
static BOOL TimeDlgPadsWithSpace(SHORT sField) {
  if (fLeadingZero) return FALSE;
  return sField == FLD_HOUR || sField == TimeDlgLeftmostDate(iDateOrder);
}

static void TimeDlgDrawText(HPS hpsDlg, PRECTL prcl, PCH pchText) {
  WinDrawText(hpsDlg, -1, pchText, prcl, SYSCLR_WINDOWTEXT, SYSCLR_WINDOW, DT_FIELD);
}

static void TimeDlgDrawField(HPS hpsDlg, SHORT sField, SHORT sShown) {
  CHAR szText[3];
  if (sShown < 10) {
    szText[0] = TimeDlgPadsWithSpace(sField) ? ' ' : '0';
    szText[1] = (CHAR)('0' + sShown);
  } else {
    szText[0] = (CHAR)('0' + sShown / 10 % 10);
    szText[1] = (CHAR)('0' + sShown % 10);
  }
  szText[2] = '\0';
  WinFillRect(hpsDlg, &rclField[sField], SYSCLR_WINDOW);
  TimeDlgDrawText(hpsDlg, &rclField[sField], szText);
  if (sField == sSelField) WinInvertRect(hpsDlg, &rclField[sField]);
}

void TimeDlgPaintFields(HPS hpsDlg) {
  SHORT asShown[FLD_COUNT];
  for (SHORT f = 0; f < FLD_COUNT; f++) asShown[f] = TimeDlgDisplayValue(f);

  if (asShown[FLD_HOUR] != asFieldShown[FLD_HOUR]) {
    WinFillRect(hpsDlg, &rclAmPm, SYSCLR_WINDOW);
    TimeDlgDrawText(hpsDlg, &rclAmPm, asFieldValue[FLD_HOUR] < 12 ? szAm : szPm);
  }
  for (SHORT f = 0; f < FLD_COUNT; f++) {
    if (asShown[f] != asFieldShown[f] || f == sSelField) TimeDlgDrawField(hpsDlg, f, asShown[f]);
    asFieldShown[f] = asShown[f];
  }
}

void TimeDlgPaint(HPS hpsDlg) {
  for (RECTL& rcl : rclTimeSep) TimeDlgDrawText(hpsDlg, &rcl, szTimeSep);
  for (RECTL& rcl : rclDateSep) TimeDlgDrawText(hpsDlg, &rcl, szDateSep);

  if (sSelField == FLD_NONE) {
    if (!fDateChanged) TimeDlgReadDate();
    if (!fTimeChanged) TimeDlgReadTime();
  }
  for (SHORT& sShown : asFieldShown) sShown = -1;
  TimeDlgPaintFields(hpsDlg);
}
