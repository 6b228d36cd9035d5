// The date text: three two-digit numbers in the national order with the
// national separator between them, as the digital readout and the date
// window of the analog face show it.
#include "tavro.h"

// What goes at each of the three places of the date text.
#define DATE_MONTH 0
#define DATE_DAY 1
#define DATE_YEAR 2
#define DATE_KEEP 3  // the place is left as the buffer held it

typedef struct _DATEORDER {
  UCHAR auchPlace[3];
} DATEORDER;

static constexpr DATEORDER dordMonthDayYear = {{DATE_MONTH, DATE_DAY, DATE_YEAR}};
static constexpr DATEORDER dordDayMonthYear = {{DATE_DAY, DATE_MONTH, DATE_YEAR}};
static constexpr DATEORDER dordYearMonthDay = {{DATE_YEAR, DATE_MONTH, DATE_DAY}};
// The minimized readout shows only the first five characters; for
// year-month-day they are month and day, so that the icon never shows the
// year.
static constexpr DATEORDER dordMonthDay = {{DATE_MONTH, DATE_DAY, DATE_KEEP}};

static const DATEORDER* DateOrder(void) {
  switch (iDateOrder) {
    case 1:
      return &dordDayMonthYear;
    case 2:
      return fMinimized ? &dordMonthDay : &dordYearMonthDay;
    default:
      return &dordMonthDayYear;
  }
}

static void PutTwoDigits(PCH pch, ULONG ulValue) {
  pch[0] = (CHAR)('0' + ulValue / 10 % 10);
  pch[1] = (CHAR)('0' + ulValue % 10);
}

void TavroFormatDate(PCH pchDate) {
  DATETIME dt = {};
  DosGetDateTime(&dt);

  const ULONG aulValue[3] = {dt.month, dt.day, (ULONG)(dt.year % 100)};
  const DATEORDER* pdord = DateOrder();
  for (int iPlace = 0; iPlace < 3; iPlace++)
    if (pdord->auchPlace[iPlace] != DATE_KEEP) PutTwoDigits(pchDate + 3 * iPlace, aulValue[pdord->auchPlace[iPlace]]);

  // An empty separator setting leaves no character to show; a blank keeps
  // the three numbers apart and the text its full length.
  pchDate[2] = pchDate[5] = szDateSep[0] ? szDateSep[0] : ' ';
  pchDate[8] = '\0';
}
