// The digital readout: the time and, if chosen, the date as text scaled to
// fill the client window. A paint clears the client and draws every part;
// each tick after it redraws only the characters of the time, the
// indicator and the date whose text changed, so that an ordinary second
// erases and draws one digit and the readout never flickers.
#include <cstring>

#include "tavro.h"

// What the last pass drew. A paint resets them so that its pass draws all.
static CHAR szPrevTime[9];
static CHAR szPrevAmPm[3];
CHAR szPrevDate[9];  // also read by the date window of the analog face
// The indicator of the last pass on a 12-hour clock.
static CHAR szAmPm[3];

// Copies a text up to its null and fills the rest of the buffer with nulls.
static void CopyText(PCH pchTo, const CHAR* pchFrom, int cb) {
  int i = 0;
  for (; i < cb - 1 && pchFrom[i] != '\0'; i++) pchTo[i] = pchFrom[i];
  for (; i < cb; i++) pchTo[i] = '\0';
}

// Replaces every character of a text, up to its null, with chFill.
static void ForgetText(PCH pch, CHAR chFill, int cb) {
  for (int i = 0; i < cb && pch[i] != '\0'; i++) pch[i] = chFill;
}

static void PutTwoDigits(PCH pch, ULONG ulValue) {
  pch[0] = (CHAR)('0' + ulValue / 10 % 10);
  pch[1] = (CHAR)('0' + ulValue % 10);
}

// The time separator as drawn: an empty setting is shown as a blank, so
// that the time text keeps its eight characters.
static CHAR TimeSeparator(void) { return szTimeSep[0] ? szTimeSep[0] : ' '; }

// Sets the character box that scales the text to fill its band: minimized,
// a third of the icon's width for the five characters of a short form;
// otherwise a sixth of the band's width for the time and a fifth for the
// date. The heights follow the band.
static void SetCharBox(HPS hpsDraw, const RECTL* prclBand, BOOL fTime) {
  LONG cx = prclBand->xRight - prclBand->xLeft;
  LONG cy = prclBand->yTop - prclBand->yBottom;
  SIZEF sizfxBox;

  if (fMinimized) {
    sizfxBox.cx = MAKEFIXED(cx / 3, 0);
    sizfxBox.cy = MAKEFIXED((LONG)(cy * 1.4), 0);
  } else if (fTime) {
    sizfxBox.cx = MAKEFIXED(cx / 6, 8000);
    sizfxBox.cy = MAKEFIXED((LONG)(cy / 1.5), 0);
  } else {
    sizfxBox.cx = MAKEFIXED(cx / 5, 0);
    sizfxBox.cy = MAKEFIXED((LONG)(cy / 1.5), 0);
  }
  GpiSetCharMode(hpsDraw, CM_MODE3);
  GpiSetCharBox(hpsDraw, &sizfxBox);
}

static void DrawText(HPS hpsDraw, LONG cch, PCH pch, PRECTL prcl) {
  WinDrawText(hpsDraw, cch, pch, prcl, prefs.clrMinuteHand, prefs.clrBackground, DT_CENTER | DT_VCENTER);
}

// The current time as hh:mm:ss with the national separator; on a 12-hour
// clock the hour runs 12, 01 to 11 and szAmPm is set to its indicator.
static void BuildTime(PCH pchTime) {
  DATETIME dt = {};
  ULONG ulHour;

  DosGetDateTime(&dt);
  ulHour = dt.hours;
  if (f12Hour) {
    CopyText(szAmPm, ulHour >= 12 ? szPm : szAm, sizeof szAmPm);
    if (ulHour > 12)
      ulHour -= 12;
    else if (ulHour == 0)
      ulHour = 12;
  }
  PutTwoDigits(pchTime, ulHour);
  PutTwoDigits(pchTime + 3, dt.minutes);
  PutTwoDigits(pchTime + 6, dt.seconds);
  pchTime[2] = pchTime[5] = TimeSeparator();
  pchTime[8] = '\0';
}

// Draws the time one character a cell, each cell erased and drawn only when
// its character changed. The cells divide the width of the centred text;
// each starts one unit right of the one before, a gap that is never
// painted, and a separator's cell is four units narrower than a digit's.
static void DrawTimeCells(HPS hpsDraw, PRECTL prclTimeBand, PCH pchTime) {
  RECTL rclCell;
  LONG cxText, cxCell, cxExtra, x;
  CHAR chSep = TimeSeparator();

  WinDrawText(hpsDraw, 8, pchTime, prclTimeBand, prefs.clrMinuteHand, prefs.clrBackground,
              DT_CENTER | DT_VCENTER | DT_QUERYEXTENT);
  cxText = prclTimeBand->xRight - prclTimeBand->xLeft;
  cxCell = cxText / 8;
  cxExtra = cxText % 8;
  x = prclTimeBand->xLeft;

  for (int i = 0; i < 8; i++) {
    rclCell.xLeft = x + 1;
    rclCell.xRight = rclCell.xLeft + cxCell;
    if (cxExtra != 0) {
      rclCell.xRight++;
      cxExtra--;
    }
    rclCell.xRight += pchTime[i] == chSep ? -3 : 1;
    rclCell.yBottom = prclTimeBand->yBottom;
    rclCell.yTop = prclTimeBand->yTop;
    x = rclCell.xRight;

    if (pchTime[i] != szPrevTime[i]) {
      WinFillRect(hpsDraw, &rclCell, prefs.clrBackground);
      // A 12-hour clock leaves the leading zero of the hour blank.
      if (!(i == 0 && pchTime[0] == '0' && f12Hour)) DrawText(hpsDraw, 1, pchTime + i, &rclCell);
    }
  }
}

// The time, with the indicator beside it (below it when minimized) on a
// 12-hour clock. Minimized, only hours and minutes show.
static void DrawTime(HPS hpsDraw, const RECTL* prclClient, PRECTL prclTimeBand, PCH pchTime) {
  RECTL rclAmPmBand = *prclTimeBand;

  BuildTime(pchTime);
  if (f12Hour) {
    if (fMinimized)
      rclAmPmBand.yTop = prclTimeBand->yBottom = prclTimeBand->yTop / 2;
    else  // the left eight elevenths of the client for the time, the rest for the indicator
      prclTimeBand->xRight = rclAmPmBand.xLeft = (prclClient->xRight * 8) / 11;
  }
  SetCharBox(hpsDraw, prclTimeBand, TRUE);

  if (f12Hour && std::strcmp(szAmPm, szPrevAmPm) != 0) {
    WinFillRect(hpsDraw, &rclAmPmBand, prefs.clrBackground);
    if (szAmPm[0] != '\0') DrawText(hpsDraw, (LONG)std::strlen(szAmPm), szAmPm, &rclAmPmBand);
  }

  if (fMinimized) {
    if (std::strncmp(pchTime, szPrevTime, 5) != 0) {
      WinFillRect(hpsDraw, prclTimeBand, prefs.clrBackground);
      DrawText(hpsDraw, 5, pchTime, prclTimeBand);
    }
  } else {
    DrawTimeCells(hpsDraw, prclTimeBand, pchTime);
  }
}

// The date, redrawn as a whole when it changed; minimized, its first five
// characters.
static void DrawDate(HPS hpsDraw, PRECTL prclDateBand, PCH pchDate) {
  LONG cch = fMinimized ? 5 : 8;

  TavroFormatDate(pchDate);
  if (std::strncmp(pchDate, szPrevDate, cch) != 0) {
    WinFillRect(hpsDraw, prclDateBand, prefs.clrBackground);
    SetCharBox(hpsDraw, prclDateBand, FALSE);
    DrawText(hpsDraw, cch, pchDate, prclDateBand);
  }
}

void TavroDrawDigital(HWND hwnd) {
  RECTL rclClient, rclTimeBand, rclDateBand;
  CHAR szTime[9];
  CHAR szDate[9] = "";  // a minimized year-month-day date leaves its last places as they are
  BOOL fTime = (prefs.usDispMode & DM_TIME) != 0;
  // Minimized with both chosen, the icon shows only the time. With neither
  // chosen (a saved record can say so) nothing is drawn: the paint has
  // cleared the client.
  BOOL fDate = (prefs.usDispMode & DM_DATE) != 0 && !(fTime && fMinimized);
  HPS hpsDraw;

  WinQueryWindowRect(hwnd, &rclClient);
  hpsDraw = WinGetPS(hwnd);

  rclTimeBand = rclDateBand = rclClient;
  if (fTime && fDate) rclDateBand.yTop = rclTimeBand.yBottom = rclClient.yTop / 2;

  if (fTime) DrawTime(hpsDraw, &rclClient, &rclTimeBand, szTime);
  if (fDate) DrawDate(hpsDraw, &rclDateBand, szDate);

  WinReleasePS(hpsDraw);

  if (fTime) CopyText(szPrevTime, szTime, sizeof szPrevTime);
  CopyText(szPrevAmPm, szAmPm, sizeof szPrevAmPm);
  if (fDate) CopyText(szPrevDate, szDate, sizeof szPrevDate);
}

void TavroPaintDigital(HWND hwnd) {
  RECTL rclClient;
  HPS hpsPaint = WinGetPS(hwnd);

  WinQueryWindowRect(hwnd, &rclClient);
  WinFillRect(hpsPaint, &rclClient, prefs.clrBackground);

  // The pass below then finds every part changed and draws it afresh.
  ForgetText(szPrevTime, '\0', sizeof szPrevTime);
  ForgetText(szPrevAmPm, '0', sizeof szPrevAmPm);
  ForgetText(szPrevDate, '0', sizeof szPrevDate);

  TavroDrawDigital(hwnd);
  WinReleasePS(hpsPaint);
}
