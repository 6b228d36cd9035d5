// The about box: the icon, the name and the version; any command (its Ok,
// Enter, Esc) closes it.
#include "tavro.h"

MRESULT EXPENTRY TAVROABOUTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    WinDismissDlg(hwnd, TRUE);
    return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
