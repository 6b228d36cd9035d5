// Placeholders that keep the program linking until the digital readout lands.
#include <cstring>

#include "tavro.h"

USHORT f12Hour;
SHORT fLeadingZero;
CHAR szDateSep[2];
CHAR szTimeSep[2];
CHAR szAm[3];
CHAR szPm[3];
SHORT iDateOrder;
CHAR szPrevDate[9];

void TavroLoadNational(void) {}
SHORT TavroQueryDateOrder(void) { return 0; }
void TavroPaintDigital(HWND) {}
void TavroDrawDigital(HWND) {}
void TavroFormatDate(PCH pchDate) { std::memcpy(pchDate, "01/01/00", 9); }
