// What a POSIX locale's strftime formats say about the conventions that
// COUNTRYINFO carries: the order of day, month and year, the separators, and
// the 12- or 24-hour clock.
#pragma once

#include <string_view>

namespace tavro::dos {

enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

struct DateConvention {
  DateOrder order = DateOrder::MonthDayYear;
  char separator = '/';
};

struct TimeConvention {
  bool twelveHour = false;
  char separator = ':';
};

// From D_FMT ("%m/%d/%Y", "%d.%m.%Y", "%Y年%m月%d日", ...). A separator that
// is not a single ASCII mark (the Japanese 年) gives '/'.
DateConvention DateConventionOf(std::string_view dFmt);
// From T_FMT ("%r", "%T", "%H時%M分%S秒", ...) and whether the locale has a
// morning indicator (AM_STR): a 12-hour field without one cannot be read.
// A separator that is not a single ASCII mark gives ':'.
TimeConvention TimeConventionOf(std::string_view tFmt, bool hasAmString);

}  // namespace tavro::dos
