/*
 * Closes a preference dialog, storing before the frame is invalidated so the repaint uses the new
 * choices.
 */
#include "prefs_dlg.h"

void TavroPrefsDlgCommand(HWND hwnd, USHORT idCommand, void (*pfnStore)()) {
  switch (idCommand) {
    case DID_OK:
      pfnStore();
      WinInvalidateRect(hwndFrame, nullptr, TRUE);
      WinDismissDlg(hwnd, TRUE);
      break;
    case DID_CANCEL:
      WinDismissDlg(hwnd, TRUE);
      break;
  }
}
