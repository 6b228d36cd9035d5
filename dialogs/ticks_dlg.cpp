// The tick-marks dialog: for the major and the minor tick marks, drawn
// always, except when iconic, or never. OK stores both choices.
#include "dialogs.h"
#include "prefs_dlg.h"
#include "tavro.h"

static USHORT usMajorTicksNew;
static USHORT usMinorTicksNew;

// Only the three known preferences have a button; any other stored value
// checks none of its group and survives OK unless the user picks one.
static void TavroCheckTickButton(HWND hwnd, USHORT idGroup, USHORT usPref) {
  if (usPref == TICKS_ALWAYS || usPref == TICKS_NOTICONIC || usPref == TICKS_NEVER)
    WinSendDlgItemMsg(hwnd, (USHORT)(idGroup | usPref), BM_SETCHECK, MPFROMSHORT(TRUE), 0);
}

static void TavroTicksInit(HWND hwnd) {
  TavroCheckTickButton(hwnd, IDD_MAJORTICKS, prefs.usMajorTickPref);
  TavroCheckTickButton(hwnd, IDD_MINORTICKS, prefs.usMinorTickPref);
  usMajorTicksNew = prefs.usMajorTickPref;
  usMinorTicksNew = prefs.usMinorTickPref;
}

static void TavroTicksControl(MPARAM mp1) {
  if (SHORT2FROMMP(mp1) != BN_CLICKED) return;
  USHORT id = SHORT1FROMMP(mp1);
  switch (id & IDD_TICKGROUP) {
    case IDD_MAJORTICKS:
      usMajorTicksNew = id & IDD_TICKVALUE;
      break;
    case IDD_MINORTICKS:
      usMinorTicksNew = id & IDD_TICKVALUE;
      break;
  }
}

static void TavroTicksStore() {
  prefs.usMajorTickPref = usMajorTicksNew;
  prefs.usMinorTickPref = usMinorTicksNew;
}

MRESULT EXPENTRY TAVROTICKSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      TavroTicksInit(hwnd);
      break;
    case WM_CONTROL:
      TavroTicksControl(mp1);
      break;
    case WM_COMMAND:
      TavroPrefsDlgCommand(hwnd, SHORT1FROMMP(mp1), TavroTicksStore);
      return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
