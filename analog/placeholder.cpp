// Placeholders that keep the program linking until the analog face lands.
#include "tavro.h"

SHADES shdFace, shdTicks, shdHands, shdBackground;
USHORT fMinimized;

void DeriveShades(void) {}
void TavroSize(HWND) {}
void TavroPaint(HWND hwnd) {
  if (!(prefs.usDispMode & DM_ANALOG)) TavroPaintDigital(hwnd);
}
void TavroTimer(HWND hwnd) {
  if (!(prefs.usDispMode & DM_ANALOG)) TavroDrawDigital(hwnd);
}
