// Calendar arithmetic between the DATETIME record and instants: what a valid
// date and time is, and the local time of an instant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pm/dos.h"

namespace tavro::dos {

// Milliseconds since 1970-01-01 00:00 UTC.
using Instant = std::int64_t;

// The years the clock can be set to.
inline constexpr int kFirstYear = 1980;
inline constexpr int kLastYear = 2079;

bool IsLeapYear(int year);
int DaysInMonth(int month, int year);  // 0 for a month outside 1..12

// What is wrong with the date and time fields (hours to year; the time zone
// and weekday are the system's and not checked), nullopt when nothing is.
std::optional<std::string> DateTimeProblem(const DATETIME& dt);

// The local date and time of an instant, with hundredths, weekday and the
// time zone in effect then (minutes west of UTC).
DATETIME LocalDateTime(Instant when);
// The instant a local date and time stands for; a time that the local zone
// skips (a daylight-saving change) is taken as the zone's library takes it.
Instant InstantOf(const DATETIME& local);

// The next local time reads the system's zone again (the zone file was
// replaced, or may have been).
void ZoneMayHaveChanged();

// "YYYY-MM-DDTHH:MM:SS" as a local date and time; on failure says why.
std::optional<DATETIME> ParseLocalDateTime(std::string_view text, std::string& why);

}  // namespace tavro::dos
