// TavroFormatDate: three two-digit numbers in the national order, the
// national separator between them, read from the process-local clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tavro.h"

namespace {

// The clock of this process only; the tests move it with DosSetDateTime.
const bool kLocalClock = [] { return setenv("TAVRO_TIME", "2024-03-07T10:15:41", 1) == 0; }();

void SetDate(int year, int month, int day) {
  DATETIME dt = {};
  DosGetDateTime(&dt);
  dt.year = (USHORT)year, dt.month = (UCHAR)month, dt.day = (UCHAR)day;
  dt.hours = 12, dt.minutes = 0, dt.seconds = 0, dt.hundredths = 0;
  ASSERT_EQ(DosSetDateTime(&dt), 0) << year << "-" << month << "-" << day;
}

struct DateCase {
  SHORT iDateOrder;
  USHORT fMinimized;
  const char* sep;
  int year, month, day;
  const char* expected;  // all nine bytes; '#' stands for what the buffer held
};

void PrintTo(const DateCase& c, std::ostream* os) {
  *os << "order " << c.iDateOrder << (c.fMinimized ? " minimized" : "") << " sep '" << c.sep << "' " << c.year
      << "-" << c.month << "-" << c.day;
}

class FormatDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatDate, PlacesTheNumbersByTheDateOrder) {
  const DateCase& c = GetParam();
  ASSERT_TRUE(kLocalClock);
  SetDate(c.year, c.month, c.day);
  iDateOrder = c.iDateOrder;
  fMinimized = c.fMinimized;
  std::memset(szDateSep, 0, sizeof szDateSep);
  std::strncpy(szDateSep, c.sep, sizeof szDateSep - 1);

  CHAR achDate[10];
  std::memset(achDate, '#', sizeof achDate);
  TavroFormatDate(achDate);

  EXPECT_EQ(std::string(achDate, 9), std::string(c.expected, 9));
  EXPECT_EQ(achDate[9], '#') << "wrote past the nine bytes";
  fMinimized = 0;
}

const DateCase kDates[] = {
    {0, 0, "/", 2024, 3, 7, "03/07/24\0"},
    {1, 0, ".", 2024, 3, 7, "07.03.24\0"},
    {2, 0, "-", 2024, 3, 7, "24-03-07\0"},
    // Every other order is month-day-year.
    {7, 0, "/", 2024, 3, 7, "03/07/24\0"},
    {-1, 0, "/", 2024, 3, 7, "03/07/24\0"},
    // Minimized, year-month-day gives month and day first and leaves the
    // last place alone; the other orders are built in full.
    {2, 1, "-", 2024, 3, 7, "03-07-##\0"},
    {1, 1, ".", 2024, 3, 7, "07.03.24\0"},
    {0, 1, "/", 2024, 3, 7, "03/07/24\0"},
    // Two digits each, with leading zeros; the year's last two digits.
    {0, 0, "/", 1999, 12, 31, "12/31/99\0"},
    {0, 0, "/", 2000, 1, 1, "01/01/00\0"},
    {1, 0, "/", 2009, 10, 5, "05/10/09\0"},
    // An empty separator setting shows a blank and keeps the full length.
    {0, 0, "", 2024, 3, 7, "03 07 24\0"},
};

INSTANTIATE_TEST_SUITE_P(Dates, FormatDate, ::testing::ValuesIn(kDates));

}  // namespace
