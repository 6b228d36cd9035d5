// Laying the dialog out at WM_INITDLG: the field, separator and indicator
// rectangles in dialog units from the group boxes' edges, the date fields in
// the national date order, and the spin arrows' fixed range.
#include "timedlg.h"

// A rectangle of the layout, in dialog units from its group box's left edge;
// every rectangle runs from 3 to 15 units above the box's bottom edge.
struct SPAN {
  SHORT sLeft;
  SHORT sRight;
};

static constexpr SHORT DLG_FIELDBOTTOM = 3;
static constexpr SHORT DLG_FIELDTOP = 15;

static constexpr SPAN spanHour = {4, 16};
static constexpr SPAN aspanTimeSep[2] = {{16, 20}, {32, 36}};
static constexpr SPAN spanMinute = {20, 32};
static constexpr SPAN spanSecond = {36, 48};
static constexpr SPAN spanAmPm = {50, 64};
static constexpr SPAN aspanDatePos[3] = {{4, 16}, {20, 32}, {36, 48}};
static constexpr SPAN aspanDateSep[2] = {{16, 20}, {32, 36}};

// Which field stands at each date position, and the order tables' date
// entries, for each date order (0 month-day-year, 1 day-month-year, 2
// year-month-day); any other order is laid out as 0.
struct DATEORDER {
  SHORT asPosField[3];
  SHORT sFirst;
  SHORT asPrev[3];  // asPrevField for the month, day and year
  SHORT asNext[3];  // asNextField for the month, day and year
};

static constexpr DATEORDER adoDateOrder[3] = {
    {{FLD_MONTH, FLD_DAY, FLD_YEAR}, FLD_MONTH, {FLD_YEAR, FLD_MONTH, FLD_DAY}, {FLD_DAY, FLD_YEAR, FLD_MONTH}},
    {{FLD_DAY, FLD_MONTH, FLD_YEAR}, FLD_DAY, {FLD_DAY, FLD_YEAR, FLD_MONTH}, {FLD_YEAR, FLD_MONTH, FLD_DAY}},
    {{FLD_YEAR, FLD_MONTH, FLD_DAY}, FLD_YEAR, {FLD_YEAR, FLD_MONTH, FLD_DAY}, {FLD_DAY, FLD_YEAR, FLD_MONTH}},
};

static const DATEORDER* TimeDlgDateOrder(SHORT sDateOrder) {
  return &adoDateOrder[sDateOrder >= 1 && sDateOrder <= 2 ? sDateOrder : 0];
}

SHORT TimeDlgLeftmostDate(SHORT sDateOrder) { return TimeDlgDateOrder(sDateOrder)->asPosField[0]; }

SHORT TimeDlgRightmostDate(SHORT sDateOrder) { return TimeDlgDateOrder(sDateOrder)->asPosField[2]; }

void TimeDlgGroupRect(HWND hwnd, HWND hwndGroup, PPOINTL pptlEdges) {
  RECTL rcl;
  WinQueryWindowRect(hwndGroup, &rcl);
  pptlEdges[0].x = rcl.xLeft;
  pptlEdges[0].y = rcl.yBottom;
  pptlEdges[1].x = rcl.xRight;
  pptlEdges[1].y = rcl.yTop;
  WinMapWindowPoints(hwndGroup, hwnd, pptlEdges, 2);
  WinMapDlgPoints(hwnd, pptlEdges, 2, FALSE);
}

// One rectangle from its group's edges, in dialog window coordinates.
static void TimeDlgPlace(HWND hwnd, PRECTL prcl, const POINTL& ptlEdge, const SPAN& span) {
  POINTL aptl[2] = {{ptlEdge.x + span.sLeft, ptlEdge.y + DLG_FIELDBOTTOM},
                    {ptlEdge.x + span.sRight, ptlEdge.y + DLG_FIELDTOP}};
  WinMapDlgPoints(hwnd, aptl, 2, TRUE);
  prcl->xLeft = aptl[0].x;
  prcl->yBottom = aptl[0].y;
  prcl->xRight = aptl[1].x;
  prcl->yTop = aptl[1].y;
}

void TimeDlgArrangeDate(void) {
  sFirstTimeField = FLD_HOUR;
  asPrevField[FLD_HOUR] = FLD_SECOND;
  asPrevField[FLD_MINUTE] = FLD_HOUR;
  asPrevField[FLD_SECOND] = FLD_MINUTE;
  asNextField[FLD_HOUR] = FLD_MINUTE;
  asNextField[FLD_MINUTE] = FLD_SECOND;
  asNextField[FLD_SECOND] = FLD_HOUR;

  const DATEORDER* pdo = TimeDlgDateOrder(iDateOrder);
  for (SHORT sPos = 0; sPos < 3; sPos++) WinCopyRect(hab, &rclField[pdo->asPosField[sPos]], &rclDatePos[sPos]);
  sFirstDateField = pdo->sFirst;
  for (SHORT i = 0; i < 3; i++) {
    asPrevField[FLD_MONTH + i] = pdo->asPrev[i];
    asNextField[FLD_MONTH + i] = pdo->asNext[i];
  }
}

void TimeDlgInit(HWND hwnd) {
  // A new dialog frame is not minimized, whatever the last one was when it
  // closed.
  fDlgMinimized = 0;
  fTimeChanged = 0;
  fDateChanged = 0;
  sSelField = FLD_NONE;

  hwndTimeGroup = WinWindowFromID(hwnd, IDD_TIMEGROUP);
  hwndDateGroup = WinWindowFromID(hwnd, IDD_DATEGROUP);
  hwndTimeScroll = WinWindowFromID(hwnd, IDD_TIMESCROLL);
  hwndDateScroll = WinWindowFromID(hwnd, IDD_DATESCROLL);

  POINTL aptlTime[2], aptlDate[2];
  TimeDlgGroupRect(hwnd, hwndTimeGroup, aptlTime);
  TimeDlgGroupRect(hwnd, hwndDateGroup, aptlDate);

  TimeDlgPlace(hwnd, &rclField[FLD_HOUR], aptlTime[0], spanHour);
  TimeDlgPlace(hwnd, &rclTimeSep[0], aptlTime[0], aspanTimeSep[0]);
  TimeDlgPlace(hwnd, &rclField[FLD_MINUTE], aptlTime[0], spanMinute);
  TimeDlgPlace(hwnd, &rclTimeSep[1], aptlTime[0], aspanTimeSep[1]);
  TimeDlgPlace(hwnd, &rclField[FLD_SECOND], aptlTime[0], spanSecond);
  TimeDlgPlace(hwnd, &rclAmPm, aptlTime[0], spanAmPm);
  for (SHORT i = 0; i < 3; i++) TimeDlgPlace(hwnd, &rclDatePos[i], aptlDate[0], aspanDatePos[i]);
  for (SHORT i = 0; i < 2; i++) TimeDlgPlace(hwnd, &rclDateSep[i], aptlDate[0], aspanDateSep[i]);

  TavroLoadNational();
  TimeDlgArrangeDate();

  WinSendMsg(hwndTimeScroll, SBM_SETSCROLLBAR, MPFROMSHORT(2), MPFROM2SHORT(1, 3));
  WinSendMsg(hwndDateScroll, SBM_SETSCROLLBAR, MPFROMSHORT(2), MPFROM2SHORT(1, 3));
}
