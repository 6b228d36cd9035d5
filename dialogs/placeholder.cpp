// Placeholders until the colours, tick-marks and about dialogs land.
#include "tavro.h"

MRESULT EXPENTRY TAVROABOUTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
MRESULT EXPENTRY TAVROTICKSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
MRESULT EXPENTRY TAVROCOLORSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
