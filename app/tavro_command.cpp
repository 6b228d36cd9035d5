// The menu and accelerator commands, and the View menu's marks.
#include "tavro.h"

// MM_SETITEMATTR searching the submenus: the mask sets the attribute, its
// complement clears it.
void TavroSetMenuAttr(HWND hwndMnu, USHORT usId, USHORT usMask, BOOL fSet) {
  WinSendMsg(hwndMnu, MM_SETITEMATTR, MPFROM2SHORT(usId, TRUE), MPFROM2SHORT(usMask, fSet ? usMask : (USHORT)~usMask));
}

// The View menu keeps the user from switching off both time and date, and
// from switching off the time on the analog face.
static void TavroCommandTime(HWND hwnd) {
  prefs.usDispMode ^= DM_TIME;
  TavroSetMenuAttr(hwndMenu, IDM_TIME, MIA_CHECKED, (prefs.usDispMode & DM_TIME) != 0);
  TavroSetMenuAttr(hwndMenu, IDM_DATE, MIA_DISABLED, !(prefs.usDispMode & DM_TIME));
  TavroSize(hwnd);
  WinInvalidateRect(hwnd, nullptr, TRUE);
}

static void TavroCommandDate(HWND hwnd) {
  prefs.usDispMode ^= DM_DATE;
  TavroSetMenuAttr(hwndMenu, IDM_DATE, MIA_CHECKED, (prefs.usDispMode & DM_DATE) != 0);
  TavroSetMenuAttr(hwndMenu, IDM_TIME, MIA_DISABLED,
                   !(prefs.usDispMode & DM_DATE) || (prefs.usDispMode & DM_ANALOG));
  TavroSize(hwnd);
  WinInvalidateRect(hwnd, nullptr, TRUE);
}

static void TavroCommandAnalog(HWND hwnd) {
  prefs.usDispMode = (USHORT)((prefs.usDispMode | DM_ANALOG) & ~DM_DIGITAL);
  TavroSetMenuAttr(hwndMenu, IDM_ANALOG, MIA_CHECKED, TRUE);
  TavroSetMenuAttr(hwndMenu, IDM_DIGITAL, MIA_CHECKED, FALSE);
  TavroSetMenuAttr(hwndMenu, IDM_TIME, MIA_DISABLED, TRUE);
  TavroSetMenuAttr(hwndMenu, IDM_DATE, MIA_DISABLED, FALSE);
  prefs.usDispMode |= DM_TIME;
  TavroSetMenuAttr(hwndMenu, IDM_TIME, MIA_CHECKED, TRUE);
  WinInvalidateRect(hwnd, nullptr, TRUE);
}

static void TavroCommandDigital(HWND hwnd) {
  prefs.usDispMode = (USHORT)((prefs.usDispMode | DM_DIGITAL) & ~DM_ANALOG);
  TavroSetMenuAttr(hwndMenu, IDM_DIGITAL, MIA_CHECKED, TRUE);
  TavroSetMenuAttr(hwndMenu, IDM_ANALOG, MIA_CHECKED, FALSE);
  TavroSetMenuAttr(hwndMenu, IDM_TIME, MIA_DISABLED, !(prefs.usDispMode & DM_DATE));
  WinInvalidateRect(hwnd, nullptr, TRUE);
}

// At most one Date/Time dialog: while one runs (its modal loop is further
// down the stack), the command only brings it to the front.
static void TavroCommandDateTime(void) {
  if (hwndTimeDlg) {
    WinSetFocus(HWND_DESKTOP, hwndTimeDlg);
    return;
  }
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, TIMEDLGPROC, 0, IDD_DATETIME, nullptr);
  // The clock may have been set: a remembered minute that cannot match makes
  // the next tick redraw the whole face.
  dtLast.minutes = (UCHAR)(dtLast.minutes + 2);
}

void TavroCommand(HWND hwnd, MPARAM mp1) {
  switch (SHORT1FROMMP(mp1)) {
    case IDM_TOGGLECONTROLS:
      if (prefs.fControlsHidden)
        TavroShowFrameControls(hwndFrame);
      else
        TavroHideFrameControls(hwndFrame);
      break;

    case IDM_COLORS:
      // Whatever button ended the dialog, the shades and the layout follow
      // the colours as they now are.
      WinDlgBox(HWND_DESKTOP, hwnd, TAVROCOLORSDLGPROC, 0, IDD_COLORS, nullptr);
      DeriveShades();
      TavroSize(hwnd);
      break;

    case IDM_TICKS:
      WinDlgBox(HWND_DESKTOP, hwnd, TAVROTICKSDLGPROC, 0, IDD_TICKS, nullptr);
      break;

    // Ends the loop without WM_CLOSE or WM_SAVEAPPLICATION: nothing is written.
    case IDM_EXIT:
      WinPostMsg(hwnd, WM_QUIT, 0, 0);
      break;

    case IDM_ABOUT:
      WinDlgBox(HWND_DESKTOP, hwnd, TAVROABOUTDLGPROC, 0, IDD_ABOUT, nullptr);
      break;

    case IDM_DATETIME:
      TavroCommandDateTime();
      break;

    case IDM_TIME:
      TavroCommandTime(hwnd);
      break;

    case IDM_DATE:
      TavroCommandDate(hwnd);
      break;

    case IDM_ANALOG:
      TavroCommandAnalog(hwnd);
      break;

    case IDM_DIGITAL:
      TavroCommandDigital(hwnd);
      break;
  }
  TavroDescribeFace(hwnd);
}
