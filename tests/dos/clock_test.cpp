// The clock: validation of every field, the process-local clock running
// with the desktop's virtual clock and being set, local time and zone, and
// what TAVRO_TIME accepts. No test here may reach the system clock: every
// fixture runs on the process-local clock and asserts that it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "platform/device/headless.h"
#include "platform/dos/calendar.h"
#include "platform/dos/clock.h"
#include "platform/dos/local_clock.h"
#include "platform/platform.h"
#include "pm/pm.h"

namespace tavro::dos {
namespace {

DATETIME Make(int year, int month, int day, int h = 0, int m = 0, int s = 0, int hundredths = 0) {
  DATETIME dt{};
  dt.year = static_cast<USHORT>(year);
  dt.month = static_cast<UCHAR>(month);
  dt.day = static_cast<UCHAR>(day);
  dt.hours = static_cast<UCHAR>(h);
  dt.minutes = static_cast<UCHAR>(m);
  dt.seconds = static_cast<UCHAR>(s);
  dt.hundredths = static_cast<UCHAR>(hundredths);
  return dt;
}

std::string Show(const DATETIME& dt) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%02d w%d", dt.year, dt.month, dt.day, dt.hours,
                dt.minutes, dt.seconds, dt.hundredths, dt.weekday);
  return buf;
}

// The instant a record names, through its own zone: compared with the
// system's seconds, it holds across midnight, a new year and a zone change.
std::time_t Seconds(const DATETIME& dt) {
  std::tm fields{};
  fields.tm_year = dt.year - 1900, fields.tm_mon = dt.month - 1, fields.tm_mday = dt.day;
  fields.tm_hour = dt.hours, fields.tm_min = dt.minutes, fields.tm_sec = dt.seconds;
  return ::timegm(&fields) + static_cast<std::time_t>(dt.timezone) * 60;
}

DATETIME Now() {
  DATETIME dt{};
  EXPECT_EQ(DosGetDateTime(&dt), NO_ERROR);
  return dt;
}

// Sets TZ for the test and restores it afterwards.
class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedZone() {
    if (hadOld_) {
      ::setenv("TZ", old_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

// A fresh headless desktop and the process-local clock started at `start`.
class LocalClockTest : public ::testing::Test {
 protected:
  void start(const char* tavroTime) {
    ::setenv("TAVRO_TIME", tavroTime, 1);
    ResetClockForTesting();
    newDesktop();
    ASSERT_TRUE(UsesProcessLocalClock());  // the system clock is never touched
  }
  void newDesktop() {
    auto device = std::make_unique<device::HeadlessDevice>();
    desktop_ = device.get();
    InstallDevice(std::move(device));
  }
  void SetUp() override {
    zone_ = std::make_unique<ScopedZone>("UTC0");
    start("2024-02-28T23:59:58");
  }
  void TearDown() override {
    ::unsetenv("TAVRO_TIME");
    ResetClockForTesting();
    zone_.reset();
  }
  void advance(std::uint64_t ms) { desktop_->advance(ms); }

 private:
  device::HeadlessDevice* desktop_ = nullptr;
  std::unique_ptr<ScopedZone> zone_;
};

TEST(Calendar, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_FALSE(IsLeapYear(2023));
  const int days2023[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(m, 2023), days2023[m - 1]) << m;
  EXPECT_EQ(DaysInMonth(2, 2024), 29);
  EXPECT_EQ(DaysInMonth(0, 2024), 0);
  EXPECT_EQ(DaysInMonth(13, 2024), 0);
}

TEST_F(LocalClockTest, SettingValidatesEveryFieldAndRejectsWithoutChange) {
  struct Case {
    DATETIME dt;
    bool valid;
  };
  const Case cases[] = {
      {Make(2024, 2, 29), true},
      {Make(2000, 2, 29), true},
      {Make(1980, 1, 1), true},
      {Make(2079, 12, 31, 23, 59, 59, 99), true},
      {Make(2023, 4, 30), true},
      {Make(2023, 4, 31), false},   // 31 April
      {Make(2023, 2, 29), false},   // 29 February of a common year
      {Make(2024, 2, 30), false},
      {Make(2023, 6, 31), false},
      {Make(2023, 1, 32), false},
      {Make(2023, 1, 0), false},    // day 0
      {Make(2023, 0, 10), false},   // month 0
      {Make(2023, 13, 10), false},
      {Make(2023, 5, 5, 24), false},  // hour 24
      {Make(2023, 5, 5, 0, 60), false},
      {Make(2023, 5, 5, 0, 0, 60), false},
      {Make(2023, 5, 5, 0, 0, 0, 100), false},
      {Make(1979, 12, 31), false},
      {Make(2080, 1, 1), false},
      {Make(0, 0, 0), false},
  };
  for (const auto& c : cases) {
    DATETIME before = Now();
    DATETIME dt = c.dt;
    USHORT rc = DosSetDateTime(&dt);
    if (c.valid) {
      EXPECT_EQ(rc, NO_ERROR) << Show(c.dt);
      DATETIME after = Now();
      EXPECT_EQ(Show(after).substr(0, 22), Show(c.dt).substr(0, 22));
    } else {
      EXPECT_NE(rc, NO_ERROR) << Show(c.dt);
      EXPECT_EQ(Show(Now()), Show(before)) << Show(c.dt);
    }
  }
  EXPECT_NE(DosSetDateTime(nullptr), NO_ERROR);
  EXPECT_NE(DosGetDateTime(nullptr), NO_ERROR);
}

TEST_F(LocalClockTest, RunsWithTheDesktopClockAcrossDaysAndYears) {
  EXPECT_EQ(Show(Now()), "2024-02-28T23:59:58.00 w3");
  advance(1250);
  EXPECT_EQ(Show(Now()), "2024-02-28T23:59:59.25 w3");
  advance(1000);
  EXPECT_EQ(Show(Now()), "2024-02-29T00:00:00.25 w4");  // a leap day
  advance(24 * 3600 * 1000);
  EXPECT_EQ(Show(Now()), "2024-03-01T00:00:00.25 w5");

  // The clock starts at TAVRO_TIME when it is first read.
  start("2023-12-31T23:59:59");
  advance(3000);
  EXPECT_EQ(Show(Now()), "2023-12-31T23:59:59.00 w0");
  advance(1000);
  EXPECT_EQ(Show(Now()), "2024-01-01T00:00:00.00 w1");
}

TEST_F(LocalClockTest, SettingMovesTheClockWhichRunsOnFromThere) {
  DATETIME dt = Make(2031, 7, 4, 12, 30, 15, 50);
  ASSERT_EQ(DosSetDateTime(&dt), NO_ERROR);
  EXPECT_EQ(Show(Now()), "2031-07-04T12:30:15.50 w5");
  advance(45'000);
  EXPECT_EQ(Show(Now()), "2031-07-04T12:31:00.50 w5");
  // The way the Date/Time dialog sets the time: read, change the time, write back.
  DATETIME edit = Now();
  edit.hours = 8;
  ASSERT_EQ(DosSetDateTime(&edit), NO_ERROR);
  EXPECT_EQ(Show(Now()), "2031-07-04T08:31:00.50 w5");
}

TEST_F(LocalClockTest, ANewDesktopStartsTheClockAfresh) {
  advance(5000);
  DATETIME dt = Make(2030, 1, 1);
  ASSERT_EQ(DosSetDateTime(&dt), NO_ERROR);
  newDesktop();  // the next program a test runs, with a virtual clock of its own
  EXPECT_EQ(Show(Now()), "2024-02-28T23:59:58.00 w3");
  advance(2000);
  EXPECT_EQ(Show(Now()), "2024-02-29T00:00:00.00 w4");
}

TEST_F(LocalClockTest, TimeZoneIsMinutesWestOfUtcAsInEffectThen) {
  {
    ScopedZone zone("EST5EDT,M3.2.0,M11.1.0");
    start("2024-01-15T12:00:00");
    DATETIME winter = Now();
    EXPECT_EQ(winter.timezone, 300);
    EXPECT_EQ(winter.hours, 12);  // TAVRO_TIME is local time
    start("2024-07-15T12:00:00");
    EXPECT_EQ(Now().timezone, 240);
  }
  {
    ScopedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    start("2024-01-15T12:00:00");
    EXPECT_EQ(Now().timezone, -60);
    EXPECT_EQ(Now().hours, 12);
  }
}

// The zone is not read again on every call, but a change of TZ is seen at
// once, without the program calling tzset.
TEST(LocalDateTime, FollowsAChangeOfTzAtOnce) {
  ScopedZone zone("UTC0");
  const Instant noonUtc = 1705320000000;  // 2024-01-15T12:00:00Z
  EXPECT_EQ(LocalDateTime(noonUtc).hours, 12);
  for (auto [tz, hours] : {std::pair{"EST5", 7}, {"CET-1", 13}, {"UTC0", 12}}) {
    ::setenv("TZ", tz, 1);
    DATETIME dt = LocalDateTime(noonUtc);
    EXPECT_EQ(dt.hours, hours) << tz;
    EXPECT_EQ(dt.timezone, (12 - hours) * 60) << tz;
  }
}

TEST(LocalClock, RunsFromItsAnchorAndKnowsItsTickCounter) {
  LocalClock clock(1'000'000, 500);
  EXPECT_EQ(clock.now(500), 1'000'000);
  EXPECT_EQ(clock.now(1750), 1'001'250);
  clock.set(42, 2000);
  EXPECT_EQ(clock.now(2010), 52);
  EXPECT_TRUE(clock.runsOn(2000));
  EXPECT_FALSE(clock.runsOn(1999));
}

TEST(ClockEnvironment, TavroTimeMustBeAValidLocalDateAndTime) {
  struct Case {
    const char* value;
    const char* reason;  // nullptr: accepted
  };
  const Case cases[] = {
      {"2024-02-29T23:59:59", nullptr},
      {"1980-01-01T00:00:00", nullptr},
      {"2024-05-17", "expected the form YYYY-MM-DDTHH:MM:SS"},
      {"2024-05-17 14:30:00", "expected the form"},
      {"2024-5-17T14:30:00", "expected the form"},
      {"2024-05-17T14:30:00Z", "expected the form"},
      {"tomorrow", "expected the form"},
      {"2024-05-17T14:30:0x", "expected the form"},
      {"2023-02-29T10:00:00", "day 29 does not exist in 2023-02"},
      {"2024-04-31T10:00:00", "day 31 does not exist in 2024-04"},
      {"2024-00-10T10:00:00", "the month must be 01 to 12"},
      {"2024-13-10T10:00:00", "the month must be 01 to 12"},
      {"2024-01-10T24:00:00", "the hour must be 00 to 23"},
      {"2024-01-10T10:60:00", "the minute must be 00 to 59"},
      {"2024-01-10T10:00:60", "the second must be 00 to 59"},
      {"1979-12-31T23:59:59", "the year must be 1980 to 2079"},
  };
  for (const auto& c : cases) {
    ::setenv("TAVRO_TIME", c.value, 1);
    std::string why;
    bool ok = CheckClockEnvironment(why);
    if (!c.reason) {
      EXPECT_TRUE(ok) << c.value << ": " << why;
      continue;
    }
    EXPECT_FALSE(ok) << c.value;
    EXPECT_NE(why.find(std::string("TAVRO_TIME=\"") + c.value + "\""), std::string::npos) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  ::setenv("TAVRO_TIME", "", 1);  // set but empty: no process-local clock
  std::string why;
  EXPECT_TRUE(CheckClockEnvironment(why));
  ::unsetenv("TAVRO_TIME");
  EXPECT_TRUE(CheckClockEnvironment(why));
}

TEST(ClockEnvironment, AnInvalidTavroTimeStillKeepsTheClockLocalAndSane) {
  ::setenv("TAVRO_TIME", "not a time", 1);
  ResetClockForTesting();
  auto device = std::make_unique<device::HeadlessDevice>();
  device::HeadlessDevice* desktop = device.get();
  InstallDevice(std::move(device));
  ASSERT_TRUE(UsesProcessLocalClock());

  // It starts at the system's time...
  std::time_t before = std::time(nullptr);
  DATETIME dt = Now();
  EXPECT_NEAR(static_cast<double>(Seconds(dt)), static_cast<double>(before), 5);
  // ...and setting it moves it alone.
  DATETIME set = Make(2001, 9, 9, 1, 46, 40);
  ASSERT_EQ(DosSetDateTime(&set), NO_ERROR);
  desktop->advance(1000);
  EXPECT_EQ(Show(Now()).substr(0, 19), "2001-09-09T01:46:41");
  ::unsetenv("TAVRO_TIME");
  ResetClockForTesting();
}

TEST(SystemClock, ReadsTheLocalTimeWithHundredths) {
  ::unsetenv("TAVRO_TIME");
  ResetClockForTesting();
  ASSERT_FALSE(UsesProcessLocalClock());
  std::time_t before = std::time(nullptr);
  DATETIME dt = Now();
  std::time_t shown = Seconds(dt);
  EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(before), 5);
  std::tm local{};
  localtime_r(&shown, &local);
  EXPECT_EQ(dt.timezone, -local.tm_gmtoff / 60);
  EXPECT_EQ(dt.weekday, local.tm_wday);
  EXPECT_LE(dt.hundredths, 99);
}

// Test programs cannot set the machine's clock at all. The value tried is
// one the system would refuse anyway (negative nanoseconds), so even without
// the guard nothing would be set; with it the call ends the program.
TEST(SystemClockDeathTest, ATestProgramThatTriesToSetTheMachinesClockStops) {
  auto tryToSet = [] {
    timespec invalid{0, -1};
    return clock_settime(CLOCK_REALTIME, &invalid);
  };
  EXPECT_DEATH(tryToSet(), "a test tried to set the machine's clock");
}

}  // namespace
}  // namespace tavro::dos
