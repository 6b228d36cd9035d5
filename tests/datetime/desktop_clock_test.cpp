// The Date/Time dialog setting the clock of a desktop: with no process-local
// clock, Set asks the system's time-date service, here a stand-in on a
// private bus that only records the calls. The machine's clock is never
// touched.
#include <gtest/gtest.h>

#include <ctime>

#include "datetime/timedlg.h"
#include "scenario/scenario.h"
#include "support/timedate_standin.h"

namespace tavro {
namespace {

using device::Key;
using scenario::Desk;
using scenario::Step;

// No TAVRO_TIME: the dialog shows and sets the system's time.
const scenario::Setup kSystemClock = {.time = "", .profileExtra = "[PM_National]\niTime=1\n"};

void Type(Desk& d, const char* text) {
  for (const char* p = text; *p; p++) d.key(*p);
}

// Alt+S, D opens the dialog; Tab from Set reaches the time group, which
// selects the hour; 07:15:42 is typed field by field, then Enter.
const std::vector<Step> kSetTheTime = {
    [](Desk& d) { d.key('s', device::kAlt); },
    [](Desk& d) { d.key('d'); },
    [](Desk& d) {
      ASSERT_NE(hwndTimeDlg, 0u);
      d.device().typeKey(Key::Tab);
      Type(d, "07");
      d.device().typeKey(Key::Right);
      Type(d, "15");
      d.device().typeKey(Key::Right);
      Type(d, "42");
      d.device().typeKey(Key::Enter);
    },
};

std::tm LocalDate() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

TEST(DateTimeOnTheDesktop, SetAsksTheServiceForTheEditedTimeInMicroseconds) {
  test::TimedateStandIn service;
  ASSERT_TRUE(service.ok()) << service.error();
  std::tm before = LocalDate();
  std::vector<Step> steps = kSetTheTime;
  steps.push_back([](Desk& d) {
    EXPECT_EQ(hwndTimeDlg, 0u);
    EXPECT_EQ(d.device().alarmCount(), 0);
  });
  auto r = scenario::RunTavro(kSystemClock, steps);
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(r.stepsRun, static_cast<int>(steps.size()));
  std::tm after = LocalDate();

  auto calls = service.setTimeCalls();
  ASSERT_EQ(calls.size(), 1u) << "only the time was edited";
  EXPECT_FALSE(calls[0].relative);
  EXPECT_TRUE(calls[0].interactive);
  EXPECT_EQ(calls[0].usec % 10'000, 0) << "the clock keeps hundredths";
  std::time_t seconds = static_cast<std::time_t>(calls[0].usec / 1'000'000);
  std::tm set{};
  localtime_r(&seconds, &set);
  EXPECT_EQ(set.tm_hour, 7);
  EXPECT_EQ(set.tm_min, 15);
  EXPECT_EQ(set.tm_sec, 42);
  EXPECT_TRUE(set.tm_yday == before.tm_yday || set.tm_yday == after.tm_yday) << "today's date, as read";
  EXPECT_TRUE(set.tm_year == before.tm_year || set.tm_year == after.tm_year);
}

TEST(DateTimeOnTheDesktop, ARefusalSoundsTheAlarmAndTheDialogStillCloses) {
  test::TimedateStandIn service;
  ASSERT_TRUE(service.ok()) << service.error();
  ASSERT_TRUE(service.refuseWith("org.freedesktop.DBus.Error.AccessDenied"));
  std::vector<Step> steps = kSetTheTime;
  steps.push_back([](Desk& d) {
    EXPECT_EQ(d.device().alarmCount(), 1);
    EXPECT_EQ(hwndTimeDlg, 0u);
  });
  auto r = scenario::RunTavro(kSystemClock, steps);
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(r.stepsRun, static_cast<int>(steps.size()));
}

}  // namespace
}  // namespace tavro
