// The face in words for a screen reader: the client window's text says the
// time and the date ("10:08, Tuesday 22 December 2026"), renewed when the
// minute or the display mode changes and not every second, so that a
// reader following it is told once a minute. The frame's title stays the
// program's name. Asked for its text (WM_QUERYWINDOWPARAMS: a reader
// reading the face), the window answers with the second as well, from the
// clock at that moment.
#include <cstring>

#include "tavro.h"

static CHAR szDescribed[128];
static DATETIME dtDescribed;
static USHORT usModeDescribed;

static void PutTime(PCH pch, const DATETIME* pdt, BOOL fSeconds) {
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
  if (fSeconds) {
    pch[i++] = chSep;
    pch[i++] = (CHAR)('0' + pdt->seconds / 10);
    pch[i++] = (CHAR)('0' + pdt->seconds % 10);
  }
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
  std::size_t cch = std::strlen(pchTo);
  if (cch + 1 < (std::size_t)cbTo) std::strncat(pchTo, pszFrom, (std::size_t)cbTo - 1 - cch);
}

// What the face shows, in words: the digital readout may show the time or
// the date alone.
static void PutFace(PCH pch, int cb, DATETIME* pdt, BOOL fSeconds) {
  CHAR szTime[16];
  CHAR szDate[96];
  PutTime(szTime, pdt, fSeconds);
  if (DosQueryLongDate(pdt, sizeof szDate, szDate) != NO_ERROR) szDate[0] = '\0';
  BOOL fTime = (prefs.usDispMode & DM_ANALOG) || (prefs.usDispMode & DM_TIME);
  BOOL fDate = (prefs.usDispMode & DM_ANALOG) || (prefs.usDispMode & DM_DATE);
  pch[0] = '\0';
  if (fTime) Append(pch, szTime, cb);
  if (fTime && fDate && szDate[0]) Append(pch, ", ", cb);
  if (fDate) Append(pch, szDate, cb);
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
  CHAR sz[sizeof szDescribed];
  PutFace(sz, sizeof sz, &dt, FALSE);
  if (std::strcmp(sz, szDescribed) == 0) return;
  std::strcpy(szDescribed, sz);
  WinSetWindowText(hwnd, szDescribed);
}

// The face's text asked for: the words with the second, the clock read now.
MRESULT TavroQueryWindowParams(HWND hwnd, PWNDPARAMS pwp) {
  if (!pwp || !(pwp->fsStatus & (WPM_TEXT | WPM_CCHTEXT)))
    return WinDefWindowProc(hwnd, WM_QUERYWINDOWPARAMS, pwp, 0);
  DATETIME dt;
  CHAR sz[128];
  DosGetDateTime(&dt);
  PutFace(sz, sizeof sz, &dt, TRUE);
  USHORT cch = (USHORT)std::strlen(sz);
  if (!(pwp->fsStatus & WPM_TEXT)) {
    pwp->cchText = cch;
    return MRFROMSHORT(TRUE);
  }
  if (!pwp->pszText || pwp->cchText == 0) return MRFROMSHORT(FALSE);
  // Cut where a character ends: the date's words may be more than ASCII.
  if (cch > pwp->cchText - 1) {
    cch = (USHORT)(pwp->cchText - 1);
    while (cch > 0 && ((UCHAR)sz[cch] & 0xC0) == 0x80) --cch;
  }
  std::memcpy(pwp->pszText, sz, cch);
  pwp->pszText[cch] = '\0';
  pwp->cchText = cch;
  return MRFROMSHORT(TRUE);
}
