#include "platform/dos/calendar.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/res/catalogue.h"

namespace tavro::dos {

namespace {

using res::Filled;
using res::Tr;

std::string TwoDigits(int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

// Digits at the given offsets, -1 when any is not a digit.
int Number(std::string_view text, std::size_t at, std::size_t count) {
  // Reading "2024" builds up 2, 20, 202, 2024. The offsets are not checked here, so the caller
  // must know that the text is long enough.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A clock that runs all day follows a change of the system's zone. The C
// library's tzset looks at the zone file again (a stat) on every call and a
// clock asks for the time every second, so the zone is read again only when
// TZ changes or the desktop reports the zone file replaced.
std::mutex zoneLock;
bool zoneStale = true;

void FollowZone() {
  static bool hadTz = false;
  static std::string lastTz;
  std::lock_guard<std::mutex> hold(zoneLock);
  const char* tz = std::getenv("TZ");
  bool sameTz = (tz != nullptr) == hadTz && (!tz || lastTz == tz);
  if (!zoneStale && sameTz) return;
  if (tz && sameTz) {
    // The library reads TZ's file again only when TZ's text changes: a
    // moment's other zone makes it read the file anew.
    std::string keep = tz;
    ::setenv("TZ", "UTC0", 1);
    tzset();
    ::setenv("TZ", keep.c_str(), 1);
  }
  tzset();
  zoneStale = false;
  tz = std::getenv("TZ");
  hadTz = tz != nullptr;
  lastTz = tz ? tz : "";
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void ZoneMayHaveChanged() {
  std::lock_guard<std::mutex> hold(zoneLock);
  zoneStale = true;
}

std::optional<std::string> DateTimeProblem(const DATETIME& dt) {
  if (dt.year < kFirstYear || dt.year > kLastYear)
    return Filled(Tr("start-up", "the year must be %s to %s"), {std::to_string(kFirstYear), std::to_string(kLastYear)});
  if (dt.month < 1 || dt.month > 12) return Tr("start-up", "the month must be 01 to 12");
  if (dt.day < 1 || dt.day > DaysInMonth(dt.month, dt.year))
    return Filled(Tr("start-up", "day %s does not exist in %s"),
                  {TwoDigits(dt.day), std::to_string(dt.year) + "-" + TwoDigits(dt.month)});
  if (dt.hours > 23) return Tr("start-up", "the hour must be 00 to 23");
  if (dt.minutes > 59) return Tr("start-up", "the minute must be 00 to 59");
  if (dt.seconds > 59) return Tr("start-up", "the second must be 00 to 59");
  if (dt.hundredths > 99) return Tr("start-up", "the hundredths must be 0 to 99");
  return std::nullopt;
}

DATETIME LocalDateTime(Instant when) {
  // Rounds down before 1970 too, which keeps the remainder from going negative: -1 gives second -1
  // and 999 ms, hence 99 hundredths.
  Instant seconds = when >= 0 ? when / 1000 : -((-when + 999) / 1000);
  auto millis = static_cast<int>(when - seconds * 1000);
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // localtime_r, unlike localtime, need not reread the zone settings itself.
  FollowZone();
  localtime_r(&t, &tm);
  DATETIME dt{};
  dt.hours = static_cast<UCHAR>(tm.tm_hour);
  dt.minutes = static_cast<UCHAR>(tm.tm_min);
  dt.seconds = static_cast<UCHAR>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // a leap second stays in its minute
  dt.hundredths = static_cast<UCHAR>(millis / 10);
  dt.day = static_cast<UCHAR>(tm.tm_mday);
  dt.month = static_cast<UCHAR>(tm.tm_mon + 1);
  dt.year = static_cast<USHORT>(tm.tm_year + 1900);
  // tm_gmtoff counts seconds east of UTC, the record minutes west: 3600 becomes -60.
  dt.timezone = static_cast<SHORT>(-tm.tm_gmtoff / 60);
  dt.weekday = static_cast<UCHAR>(tm.tm_wday);
  return dt;
}

Instant InstantOf(const DATETIME& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hours;
  tm.tm_min = local.minutes;
  tm.tm_sec = local.seconds;
  tm.tm_isdst = -1;  // whatever the zone says for that day
  tzset();
  return static_cast<Instant>(std::mktime(&tm)) * 1000 + local.hundredths * 10;
}

std::optional<DATETIME> ParseLocalDateTime(std::string_view text, std::string& why) {
  constexpr std::string_view kShape = "YYYY-MM-DDTHH:MM:SS";
  bool shaped = text.size() == kShape.size();
  for (std::size_t i = 0; shaped && i < kShape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    shaped = kShape[i] >= 'A' && kShape[i] <= 'Z' && kShape[i] != 'T' ? digit : text[i] == kShape[i];
  }
  if (!shaped) {
    why = Filled(Tr("start-up", "expected the form %s, for example %s"), {std::string(kShape), "2024-05-17T14:30:00"});
    return std::nullopt;
  }
  DATETIME dt{};
  dt.year = static_cast<USHORT>(Number(text, 0, 4));
  dt.month = static_cast<UCHAR>(Number(text, 5, 2));
  dt.day = static_cast<UCHAR>(Number(text, 8, 2));
  dt.hours = static_cast<UCHAR>(Number(text, 11, 2));
  dt.minutes = static_cast<UCHAR>(Number(text, 14, 2));
  dt.seconds = static_cast<UCHAR>(Number(text, 17, 2));
  if (auto problem = DateTimeProblem(dt)) {
    why = *problem;
    return std::nullopt;
  }
  return dt;
}

}  // namespace tavro::dos
