// Hiding and showing the frame controls. Hidden, the title bar, system menu,
// minimize/maximize buttons and menu bar are children of the object window:
// never destroyed, so their handles stay valid and the menu keeps taking its
// marks. Only the sizing border stays around the clock.
#include "tavro.h"

#define FCF_HIDEABLE (FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINMAX)

static void TavroSetControlsParent(HWND hwndParent) {
  WinSetParent(hwndTitleBar, hwndParent, FALSE);
  WinSetParent(hwndSysMenu, hwndParent, FALSE);
  WinSetParent(hwndMinMax, hwndParent, FALSE);
  WinSetParent(hwndMenu, hwndParent, FALSE);
}

// The frame lays itself out without the controls; the client grows into the
// space and gets WM_SIZE.
void TavroHideFrameControls(HWND hwndFrame) {
  TavroSetControlsParent(HWND_OBJECT);
  WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_HIDEABLE), 0);
  prefs.fControlsHidden = 1;
}

void TavroShowFrameControls(HWND hwndFrame) {
  TavroSetControlsParent(hwndFrame);
  WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_HIDEABLE), 0);
  WinInvalidateRect(hwndFrame, nullptr, TRUE);
  prefs.fControlsHidden = 0;
}
