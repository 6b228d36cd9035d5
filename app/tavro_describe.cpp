// The face in words for a screen reader: the client window's text says the
// time and the date ("10:08, Tuesday 22 December 2026"), renewed when the
// minute or the display mode changes and not every second, so that a
// reader following it is told once a minute. The frame's title stays the
// program's name.
#include "tavro.h"

static CHAR szDescribed[128];
static DATETIME dtDescribed;
static USHORT usModeDescribed;

static void PutTime(PCH pch, const DATETIME* pdt) {
  USHORT usHour = pdt->hours;
  if (f12Hour) {
    usHour = (USHORT)(usHour % 12);
    if (usHour == 0) usHour = 12;
  }
  CHAR chSep = szTimeSep[0] ? szTimeSep[0] : ':';
  int i = 0;
  if (usHour >= 10 || fLeadingZero) pch[i++] = (CHAR)('0' + usHour / 10);
  pch[i++] = (CHAR)('0' + usHour % 10);
  pch[i++] = chSep;
  pch[i++] = (CHAR)('0' + pdt->minutes / 10);
  pch[i++] = (CHAR)('0' + pdt->minutes % 10);
  pch[i] = '\0';
  if (f12Hour) {
    const CHAR* pszInd = pdt->hours < 12 ? szAm : szPm;
    if (pszInd[0]) {
      pch[i++] = ' ';
      for (int j = 0; pszInd[j] && j < 2; ++j) pch[i++] = pszInd[j];
      pch[i] = '\0';
    }
  }
}

static void Append(PCH pchTo, const CHAR* pszFrom, int cbTo) {
  int i = 0;
  while (pchTo[i]) ++i;
  for (int j = 0; pszFrom[j] && i < cbTo - 1; ++j) pchTo[i++] = pszFrom[j];
  pchTo[i] = '\0';
}

void TavroDescribeFace(HWND hwnd) {
  DATETIME dt;
  DosGetDateTime(&dt);
  // The words change with the minute or the mode, not with the second.
  if (dt.minutes == dtDescribed.minutes && dt.hours == dtDescribed.hours && dt.day == dtDescribed.day &&
      dt.month == dtDescribed.month && dt.year == dtDescribed.year && prefs.usDispMode == usModeDescribed &&
      szDescribed[0])
    return;
  dtDescribed = dt;
  usModeDescribed = prefs.usDispMode;
  CHAR szTime[16];
  CHAR szDate[96];
  CHAR sz[128] = "";
  PutTime(szTime, &dt);
  if (DosQueryLongDate(&dt, sizeof szDate, szDate) != NO_ERROR) szDate[0] = '\0';
  // The digital readout may show the time or the date alone.
  BOOL fTime = (prefs.usDispMode & DM_ANALOG) || (prefs.usDispMode & DM_TIME);
  BOOL fDate = (prefs.usDispMode & DM_ANALOG) || (prefs.usDispMode & DM_DATE);
  if (fTime) Append(sz, szTime, sizeof sz);
  if (fTime && fDate && szDate[0]) Append(sz, ", ", sizeof sz);
  if (fDate) Append(sz, szDate, sizeof sz);
  for (int i = 0; i < (int)sizeof sz; ++i) {
    if (sz[i] != szDescribed[i]) {
      for (int j = 0; j < (int)sizeof sz; ++j) szDescribed[j] = sz[j];
      WinSetWindowText(hwnd, szDescribed);
      return;
    }
    if (!sz[i]) return;
  }
}
