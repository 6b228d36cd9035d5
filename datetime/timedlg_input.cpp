// Keys and spin arrows turned into field events. The keys work while one of
// the two group boxes holds the focus: the box hands them to the dialog.
#include "timedlg.h"

// The group box that holds the focus, or 0.
static HWND TimeDlgFocusedGroup(HWND hwndFocus) {
  return hwndFocus == hwndTimeGroup || hwndFocus == hwndDateGroup ? hwndFocus : 0;
}

static void TimeDlgSend(HWND hwnd, SHORT sEvent, SHORT sDigit) {
  HPS hpsDlg = WinGetPS(hwnd);
  TimeDlgFieldEvent(hpsDlg, hwnd, sEvent, sDigit);
  WinReleasePS(hpsDlg);
}

// Up and Down spin the selected field (or select an end field), Left and
// Right step through the group's fields, each as often as the key repeated.
static void TimeDlgArrow(HWND hwnd, HWND hwndGroup, USHORT usVKey, USHORT usRepeat) {
  BOOL fTime = hwndGroup == hwndTimeGroup;
  SHORT sDateOrder = fTime ? 0 : TavroQueryDateOrder();
  SHORT sLeftmost = fTime ? FLD_HOUR : TimeDlgLeftmostDate(sDateOrder);
  SHORT sRightmost = fTime ? FLD_SECOND : TimeDlgRightmostDate(sDateOrder);
  HPS hpsDlg = WinGetPS(hwnd);
  for (USHORT i = 0; i < usRepeat; i++) {
    switch (usVKey) {
      case VK_UP:
        TimeDlgFieldEvent(hpsDlg, hwnd, sSelField == FLD_NONE ? sLeftmost : (fTime ? EV_TIMEUP : EV_DATEUP), 0);
        break;

      case VK_DOWN:
        TimeDlgFieldEvent(hpsDlg, hwnd, sSelField == FLD_NONE ? sRightmost : (fTime ? EV_TIMEDOWN : EV_DATEDOWN), 0);
        break;

      case VK_LEFT:
        TimeDlgFieldEvent(hpsDlg, hwnd, asPrevField[sSelField == FLD_NONE ? sLeftmost : sSelField], 0);
        break;

      case VK_RIGHT:
        TimeDlgFieldEvent(hpsDlg, hwnd, asNextField[sSelField == FLD_NONE ? sRightmost : sSelField], 0);
        break;
    }
  }
  WinReleasePS(hpsDlg);
}

// A digit goes to the selected field of the focused group; with no field of
// that group selected it goes to the group's leftmost field, selected first.
static void TimeDlgTypeDigit(HWND hwnd, HWND hwndGroup, SHORT sDigit) {
  BOOL fTime = hwndGroup == hwndTimeGroup;
  if (fTime)
    fTimeChanged = 1;
  else
    fDateChanged = 1;
  HPS hpsDlg = WinGetPS(hwnd);
  if (fTime ? !TIMEDLG_ISTIME(sSelField) : !TIMEDLG_ISDATE(sSelField))
    TimeDlgFieldEvent(hpsDlg, hwnd, fTime ? FLD_HOUR : TimeDlgLeftmostDate(TavroQueryDateOrder()), 0);
  TimeDlgFieldEvent(hpsDlg, hwnd, fTime ? EV_TIMEDIGIT : EV_DATEDIGIT, sDigit);
  WinReleasePS(hpsDlg);
}

void TimeDlgKey(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // The dialog manager moves the focus on Tab and Backtab and turns Enter
  // and Esc into commands; what it did decides the rest.
  WinDefDlgProc(hwnd, WM_CHAR, mp1, mp2);

  HWND hwndGroup = TimeDlgFocusedGroup(WinQueryFocus(HWND_DESKTOP, FALSE));
  USHORT fsFlags = SHORT1FROMMP(mp1);
  USHORT usVKey = SHORT2FROMMP(mp2);
  if (fsFlags & KC_KEYUP) return;

  if ((fsFlags & KC_VIRTUALKEY) && (usVKey == VK_TAB || usVKey == VK_BACKTAB)) {
    if (hwndGroup) TimeDlgSend(hwnd, hwndGroup == hwndDateGroup ? sFirstDateField : sFirstTimeField, 0);
    return;
  }
  if (!hwndGroup) return;
  if ((fsFlags & KC_VIRTUALKEY) && !(fsFlags & KC_CHAR)) {
    TimeDlgArrow(hwnd, hwndGroup, usVKey, CHAR3FROMMP(mp1));
    return;
  }
  // Enter, Esc and Alt or Ctrl with a key are the dialog manager's: they
  // have done their work and are no wrong input.
  if ((fsFlags & (KC_ALT | KC_CTRL)) ||
      ((fsFlags & KC_VIRTUALKEY) && (usVKey == VK_NEWLINE || usVKey == VK_ENTER || usVKey == VK_ESC)))
    return;
  if (fsFlags & KC_CHAR) {
    // Characters from 0x80 up are no digits.
    signed char chKey = (signed char)CHAR1FROMMP(mp2);
    if (chKey >= '0' && chKey <= '9')
      TimeDlgTypeDigit(hwnd, hwndGroup, (SHORT)(chKey - '0'));
    else
      WinAlarm(HWND_DESKTOP, WA_WARNING);
  }
}

void TimeDlgScroll(HWND hwnd, USHORT usCommand, USHORT usId) {
  BOOL fTime = usId == IDD_TIMESCROLL;
  switch (usCommand) {
    case SB_LINEUP:
    case SB_PAGEUP:
      TimeDlgSend(hwnd, fTime ? EV_TIMEUP : EV_DATEUP, 0);
      break;

    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      TimeDlgSend(hwnd, fTime ? EV_TIMEDOWN : EV_DATEDOWN, 0);
      break;
  }
}
