// Placeholder until the Date/Time dialog lands.
#include "tavro.h"

MRESULT EXPENTRY TIMEDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
