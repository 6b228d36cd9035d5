// The Date/Time dialog: six two-digit fields (hour, minute, second, month,
// day, year) that the dialog paints itself inside its two group boxes, the
// editing of those fields, and the setting of the system clock from them.
// The state is process-wide: the dialog runs at most once at a time.
#pragma once

#include "tavro.h"

// Dialog items of template 100.
#define IDD_TIMEHELP 8
#define IDD_TIMEGROUP 201
#define IDD_TIMESCROLL 202
#define IDD_DATEGROUP 203
#define IDD_DATESCROLL 204

// Fields: 0 to 2 form the time group, 3 to 5 the date group.
#define FLD_NONE (-1)
#define FLD_HOUR 0
#define FLD_MINUTE 1
#define FLD_SECOND 2
#define FLD_MONTH 3
#define FLD_DAY 4
#define FLD_YEAR 5
#define FLD_COUNT 6

// Field events: 0 to 5 select that field.
#define EV_TIMEUP 6
#define EV_TIMEDOWN 7
#define EV_DATEUP 8
#define EV_DATEDOWN 9
#define EV_TIMEDIGIT 10
#define EV_DATEDIGIT 11
#define EV_DESELECT 12  // and every code above, compared without sign

#define TIMEDLG_ISTIME(f) ((f) >= FLD_HOUR && (f) <= FLD_SECOND)
#define TIMEDLG_ISDATE(f) ((f) >= FLD_MONTH && (f) <= FLD_YEAR)

// The dialog state.
extern USHORT fTimeChanged;
extern USHORT fDateChanged;
extern USHORT fDlgMinimized;
extern SHORT sSelField;
extern SHORT sEntryField;
extern SHORT asFieldValue[FLD_COUNT];
extern SHORT asFieldShown[FLD_COUNT];
extern const SHORT asFieldMax[3];
extern const SHORT asMonthDays[13];
extern HWND hwndTimeGroup;
extern HWND hwndDateGroup;
extern HWND hwndTimeScroll;
extern HWND hwndDateScroll;
extern RECTL rclField[FLD_COUNT];
extern RECTL rclTimeSep[2];
extern RECTL rclAmPm;
extern RECTL rclDatePos[3];
extern RECTL rclDateSep[2];
extern SHORT asPrevField[FLD_COUNT];
extern SHORT asNextField[FLD_COUNT];
extern SHORT sFirstTimeField;
extern SHORT sFirstDateField;

// Layout and painting.
void TimeDlgInit(HWND hwnd);
void TimeDlgGroupRect(HWND hwnd, HWND hwndGroup, PPOINTL pptlEdges);
void TimeDlgArrangeDate(void);
void TimeDlgPaint(HPS hpsDlg);
void TimeDlgPaintFields(HPS hpsDlg);
void TimeDlgReadTime(void);
void TimeDlgReadDate(void);

// Editing.
void TimeDlgFieldEvent(HPS hpsDlg, HWND hwnd, SHORT sEvent, SHORT sDigit);
void TimeDlgWrapDate(SHORT sField);
void TimeDlgFocusGroup(HWND hwnd, SHORT sField);
SHORT TimeDlgHitTest(SHORT x, SHORT y);
SHORT TimeDlgLeftmostDate(SHORT sDateOrder);
SHORT TimeDlgRightmostDate(SHORT sDateOrder);
void TimeDlgKey(HWND hwnd, MPARAM mp1, MPARAM mp2);
void TimeDlgScroll(HWND hwnd, USHORT usCommand, USHORT usId);

// Applying and the lifecycle.
void TimeDlgTimer(HWND hwnd, MPARAM mp1);
void TimeDlgCommand(HWND hwnd, MPARAM mp1);
void TimeDlgSetTime(void);
void TimeDlgSetDate(void);
void TimeDlgMinMax(HWND hwnd, MPARAM mp1);
