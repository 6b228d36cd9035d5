// The client's WM_CREATE. It runs inside WinCreateStdWindow, before
// hwndFrame and the frame-control handles are set, so it works with a frame
// and a menu handle of its own.
#include "tavro.h"

// The first start's frame: the upper half of the screen, an eighth of its
// width in from the left, a third of its width wide.
void TavroQueryDefaultPos(PSWP pswp) {
  LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

  pswp->fs = 0;
  pswp->x = (SHORT)(cxScreen / 8);
  pswp->y = (SHORT)(cyScreen / 2);
  pswp->cx = (SHORT)(cxScreen / 3);
  pswp->cy = (SHORT)(cyScreen / 2);
  pswp->hwndInsertBehind = 0;
  pswp->hwnd = 0;
}

void TavroCreate(HWND hwnd) {
  HWND hwndFrm, hwndMnu;
  SIZEL sizlPage = {200, 200};
  SWP swpDefault;
  USHORT usMode;

  TavroLoadNational();

  hwndFrm = WinQueryWindow(hwnd, QW_PARENT, FALSE);
  hwndMnu = WinLoadMenu(hwndFrm, 0, ID_RESOURCE);

  // The face is drawn through one micro presentation space with a 200 x 200
  // page; the resolutions give the pel aspect ratio for the layout, which
  // the first positioning below already runs.
  hdc = WinOpenWindowDC(hwnd);
  hps = GpiCreatePS(hab, hdc, &sizlPage, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
  DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 1L, &lHorzRes);
  DevQueryCaps(hdc, CAPS_VERTICAL_RESOLUTION, 1L, &lVertRes);

  TavroQueryDefaultPos(&swpDefault);
  WinSetWindowPos(hwndFrm, 0, swpDefault.x, swpDefault.y, swpDefault.cx, swpDefault.cy,
                  SWP_SIZE | SWP_MOVE | SWP_ACTIVATE);

  TavroRestorePreferences(hwndFrm);

  // The layout takes the date window's place from the display mode and its
  // colours from the shades: both exist only now.
  DeriveShades();
  TavroSize(hwnd);

  usMode = prefs.usDispMode;
  TavroSetMenuAttr(hwndMnu, IDM_TIME, MIA_CHECKED, (usMode & DM_TIME) != 0);
  TavroSetMenuAttr(hwndMnu, IDM_DATE, MIA_DISABLED, !(usMode & DM_TIME));
  TavroSetMenuAttr(hwndMnu, IDM_DATE, MIA_CHECKED, (usMode & DM_DATE) != 0);
  TavroSetMenuAttr(hwndMnu, IDM_TIME, MIA_DISABLED, !(usMode & DM_DATE) || (usMode & DM_ANALOG));
  TavroSetMenuAttr(hwndMnu, (usMode & DM_DIGITAL) ? IDM_DIGITAL : IDM_ANALOG, MIA_CHECKED, TRUE);

  if (fIconic) WinSetWindowPos(hwndFrm, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  WinShowWindow(hwndFrm, TRUE);

  // dtLast.hours holds the hour hand's position in sixtieths of a turn.
  DosGetDateTime(&dtLast);
  dtLast.hours = (UCHAR)((5 * dtLast.hours) % 60 + dtLast.minutes / 12);

  WinStartTimer(hab, hwnd, 1, 1000);
}
