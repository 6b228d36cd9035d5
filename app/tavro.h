// Tavro: what the parts of the program share. Plain records and process-wide
// state; every routine and value named here is defined by exactly one part.
#pragma once

#include <pm/pm.h>

// Display modes (PREFERENCES.usDispMode).
#define DM_TIME 0x0001
#define DM_DATE 0x0002
#define DM_ANALOG 0x0010
#define DM_DIGITAL 0x0020

// Tick-mark preferences.
#define TICKS_ALWAYS 1
#define TICKS_NOTICONIC 2
#define TICKS_NEVER 4

// Commands.
#define IDM_TOGGLECONTROLS 14
#define IDM_COLORS 15
#define IDM_TICKS 16
#define IDM_EXIT 17
#define IDM_ABOUT 18
#define IDM_DATETIME 26
#define IDM_TIME 27
#define IDM_DATE 28
#define IDM_ANALOG 29
#define IDM_DIGITAL 30

// Resource and dialog ids.
#define ID_RESOURCE 1
#define IDD_COLORS 11
#define IDD_TICKS 12
#define IDD_ABOUT 13
#define IDD_DATETIME 100

// The settings record, stored in the user profile exactly as it lies here.
#pragma pack(push, 2)
typedef struct _PREFERENCES {
  USHORT usMajorTickPref;
  USHORT usMinorTickPref;
  LONG clrBackground;
  LONG clrFace;
  LONG clrTickMarks;
  LONG clrMinuteHand;
  ULONG ulReserved;
  USHORT fControlsHidden;
  USHORT usDispMode;
  SWP swp;
} PREFERENCES;
#pragma pack(pop)
static_assert(sizeof(PREFERENCES) == 46, "PREFERENCES is the 46-byte stored record");

// A colour with its darker and lighter companions; index 0 is dark, 1 light.
typedef struct _SHADES {
  LONG clrDark;
  LONG clrLight;
  LONG clrBase;
} SHADES;

// app: start-up, window procedure, settings, commands.
extern HAB hab;
extern HMQ hmq;
extern HWND hwndFrame;
extern HWND hwndTitleBar;
extern HWND hwndSysMenu;
extern HWND hwndMinMax;
extern HWND hwndMenu;
extern HDC hdc;
extern HPS hps;
extern LONG lHorzRes;
extern LONG lVertRes;
extern DATETIME dtLast;
extern HWND hwndTimeDlg;
extern PREFERENCES prefs;

extern USHORT fIconic;

int TavroMain(int argc, char* argv[]);
BOOL TavroInit(void);
MRESULT EXPENTRY TAVROWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void TavroCreate(HWND hwnd);
void TavroQueryDefaultPos(PSWP pswp);  // the first start's frame rectangle
void TavroRestorePreferences(HWND hwndFrame);
void TavroCommand(HWND hwnd, MPARAM mp1);
void TavroSetMenuAttr(HWND hwndMnu, USHORT usId, USHORT usMask, BOOL fSet);
void TavroHideFrameControls(HWND hwndFrame);
void TavroShowFrameControls(HWND hwndFrame);
BOOL TavroSaveApplication(HWND hwndFrame);

// analog: shading, layout, face, hands, date window.
extern SHADES shdFace;
extern SHADES shdTicks;
extern SHADES shdHands;
extern SHADES shdBackground;
extern USHORT fMinimized;

void DeriveShades(void);
void TavroSize(HWND hwnd);
void TavroPaint(HWND hwnd);
void TavroTimer(HWND hwnd);
void TavroDescribeFace(HWND hwnd);  // the client's text: the time and date in words
MRESULT TavroQueryWindowParams(HWND hwnd, PWNDPARAMS pwp);  // ... asked for: with the second

// digital: national settings, the digital readout, the date text.
extern USHORT f12Hour;
extern SHORT fLeadingZero;
extern CHAR szDateSep[2];
extern CHAR szTimeSep[2];
extern CHAR szAm[3];
extern CHAR szPm[3];
extern SHORT iDateOrder;
extern CHAR szPrevDate[9];

void TavroLoadNational(void);
SHORT TavroQueryDateOrder(void);  // the date-order rule on its own, read afresh
void TavroPaintDigital(HWND hwnd);  // the digital branch of TavroPaint
void TavroDrawDigital(HWND hwnd);
void TavroFormatDate(PCH pchDate);

// datetime and dialogs: the dialog procedures.
MRESULT EXPENTRY TIMEDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY TAVROABOUTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY TAVROTICKSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY TAVROCOLORSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
