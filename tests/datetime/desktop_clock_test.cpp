// The Date/Time dialog setting the clock of a desktop: with no process-local
// clock, Set asks the system's time-date service, here a stand-in on a
// private bus that only records the calls. The machine's clock is never
// touched. Everything is done with the keyboard, the message boxes too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "datetime/timedlg.h"
#include "scenario/scenario.h"
#include "support/timedate_standin.h"

namespace tavro {
namespace {

using device::Key;
using scenario::Desk;
using scenario::Step;

// No TAVRO_TIME: the dialog shows and sets the system's time, in a zone
// without daylight saving so that the expected offsets are plain sums.
const scenario::Setup kSystemClock = {.time = "", .zone = "UTC", .profileExtra = "[PM_National]\niTime=1\n"};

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

// The same with the date group too (month 6, day 12), for two calls of
// the service from one Set.
const std::vector<Step> kSetTimeAndDate = {
    [](Desk& d) { d.key('s', device::kAlt); },
    [](Desk& d) { d.key('d'); },
    [](Desk& d) {
      d.device().typeKey(Key::Tab);
      Type(d, "07");
      d.device().typeKey(Key::Tab);
      Type(d, "06");
      d.device().typeKey(Key::Right);
      Type(d, "12");
      d.device().typeKey(Key::Enter);
    },
};

std::vector<Step> Then(std::vector<Step> steps, std::initializer_list<Step> more) {
  steps.insert(steps.end(), more);
  return steps;
}

std::int64_t EpochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// 07:15:42 UTC on the day of `ms`.
std::int64_t SevenFifteenFortyTwo(std::int64_t ms) {
  constexpr std::int64_t kDay = 86'400'000;
  return ms / kDay * kDay + (7 * 3600 + 15 * 60 + 42) * 1000;
}

// A message box is the active window; its text is its longest static's.
HWND Box() {
  HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
  bool hasAnswers = WinWindowFromID(active, MBID_OK) || WinWindowFromID(active, MBID_YES);
  return active && active != hwndTimeDlg && hasAnswers ? active : 0;
}

std::string BoxText(HWND box) {
  std::string longest;
  for (HWND c = WinQueryWindow(box, QW_TOP, FALSE); c; c = WinQueryWindow(c, QW_NEXT, FALSE)) {
    char text[512] = {};
    WinQueryWindowText(c, sizeof text, text);
    if (std::string(text).size() > longest.size()) longest = text;
  }
  return longest;
}

// A step that expects a message box saying `says`, and answers it with a
// key. (Steps run in the program's process: what they see is checked there.)
Step Answer(const char* says, Key key, char ch = 0) {
  return [says, key, ch](Desk& d) {
    HWND box = Box();
    ASSERT_NE(box, 0u) << "a message box saying \"" << says << "\"";
    std::string text = BoxText(box);
    EXPECT_NE(text.find(says), std::string::npos) << text;
    d.device().typeKey(key, static_cast<unsigned char>(ch));
  };
}

// The last step: no box is left, and the dialog is gone.
Step Finished(int alarms) {
  return [alarms](Desk& d) {
    EXPECT_EQ(Box(), 0u) << "no further message box";
    EXPECT_EQ(hwndTimeDlg, 0u);
    EXPECT_EQ(d.device().alarmCount(), alarms);
  };
}

void RunSteps(const std::vector<Step>& steps) {
  auto r = scenario::RunTavro(kSystemClock, steps);
  EXPECT_EQ(r.crash, "");
}

TEST(DateTimeOnTheDesktop, SetMovesTheClockByTheOffsetFromTheClockToTheEditedTime) {
  test::TimedateStandIn service;
  ASSERT_TRUE(service.ok()) << service.error();
  std::int64_t before = EpochMs();
  RunSteps(Then(kSetTheTime, {Finished(0)}));
  std::int64_t after = EpochMs();

  auto calls = service.setTimeCalls();
  ASSERT_EQ(calls.size(), 1u) << "only the time was edited";
  EXPECT_TRUE(calls[0].relative);
  EXPECT_TRUE(calls[0].interactive);
  // Set was pressed between before and after, on the day the dialog showed
  // (the day of one or the other, should midnight fall between); the clock
  // keeps its hundredths.
  std::int64_t moved = calls[0].usec / 1000;
  auto within = [&](std::int64_t target) { return moved >= target - after && moved <= target + 1000 - before; };
  EXPECT_TRUE(within(SevenFifteenFortyTwo(before)) || within(SevenFifteenFortyTwo(after))) << moved << " ms";
}

TEST(DateTimeOnTheDesktop, UnderNetworkTimeTheUserIsAskedAndYesTurnsItOffBeforeSetting) {
  struct Case {
    Key key;
    char ch;
    bool yes;
  };
  const Case cases[] = {
      {Key::Enter, 0, true},  // Yes is the default
      {Key::Character, 'y', true},
      {Key::Character, 'n', false},
      {Key::Escape, 0, false},
  };
  for (const Case& c : cases) {
    test::TimedateStandIn service(true, true);
    ASSERT_TRUE(service.ok()) << service.error();
    ASSERT_TRUE(service.answerLikeTimedated(0));
    RunSteps(Then(kSetTheTime, {Answer("from the network", c.key, c.ch), Finished(c.yes ? 0 : 1)}));
    if (c.yes) {
      EXPECT_EQ(service.setNtpCalls(), (std::vector<std::pair<bool, bool>>{{false, true}})) << "off, interactive";
      EXPECT_FALSE(service.ntp());
      auto calls = service.setTimeCalls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_TRUE(calls[0].relative);
    } else {
      EXPECT_TRUE(service.setNtpCalls().empty()) << "No changes nothing";
      EXPECT_TRUE(service.ntp());
      EXPECT_TRUE(service.setTimeCalls().empty());
    }
  }
}

TEST(DateTimeOnTheDesktop, TheQuestionStandsOverTheDialogAndOneSetAsksOnce) {
  test::TimedateStandIn service(true, true);
  ASSERT_TRUE(service.ok()) << service.error();
  ASSERT_TRUE(service.answerLikeTimedated(0));
  auto over = [](Desk&) {
    SWP box{}, dlg{};
    WinQueryWindowPos(Box(), &box);
    WinQueryWindowPos(hwndTimeDlg, &dlg);
    EXPECT_LE(std::abs((2 * box.x + box.cx) - (2 * dlg.x + dlg.cx)), 1) << "centred over the dialog";
    EXPECT_LE(std::abs((2 * box.y + box.cy) - (2 * dlg.y + dlg.cy)), 1);
  };
  // The time and the date are two calls of the service; No for the first
  // stands for the second.
  RunSteps(Then(kSetTimeAndDate, {over, Answer("from the network", Key::Character, 'n'), Finished(2)}));
  EXPECT_TRUE(service.setTimeCalls().empty());
}

TEST(DateTimeOnTheDesktop, ARefusalForNetworkTimeFoundOnlyBySettingIsAskedAboutToo) {
  // The property says the clock is set by hand, yet the service refuses.
  test::TimedateStandIn service;
  ASSERT_TRUE(service.ok()) << service.error();
  ASSERT_TRUE(service.refuseWith("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"));
  RunSteps(Then(kSetTheTime, {Answer("from the network", Key::Enter), Answer("still being set automatically", Key::Enter),
                              Finished(1)}));
  EXPECT_EQ(service.setNtpCalls().size(), 1u);
  EXPECT_EQ(service.setTimeCalls().size(), 2u) << "tried again once it was off";
}

TEST(DateTimeOnTheDesktop, EachRefusalSoundsTheAlarmAndSaysWhyInOneBox) {
  struct Case {
    const char* what;
    const char* error;  // SetTime's refusal; null: no service, "": no bus
    const char* says;
  };
  const Case cases[] = {
      {"not authorised", "org.freedesktop.DBus.Error.AccessDenied", "not allowed"},
      {"no agent to ask", "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", "not allowed"},
      {"prompt dismissed", "org.freedesktop.PolicyKit1.Error.Cancelled", "password prompt was closed"},
      {"another failure", "org.freedesktop.DBus.Error.Failed", "reported an error: refused"},
      {"no service", nullptr, "not available"},
      {"no bus", "", "system bus cannot be reached"},
  };
  for (const Case& c : cases) {
    test::TimedateStandIn service(c.error != nullptr);
    ASSERT_TRUE(service.ok()) << service.error();
    if (c.error && *c.error) {
      ASSERT_TRUE(service.refuseWith(c.error));
    } else if (c.error) {
      setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tavro-test-bus", 1);
    }
    SCOPED_TRACE(c.what);
    RunSteps(Then(kSetTheTime, {Answer(c.says, Key::Enter), Finished(1)}));
  }
}

TEST(DateTimeOnTheDesktop, AnInvalidDateKeepsTheAlarmAloneAndNeverReachesTheService) {
  test::TimedateStandIn service;
  ASSERT_TRUE(service.ok()) << service.error();
  RunSteps({
      [](Desk& d) { d.key('s', device::kAlt); },
      [](Desk& d) { d.key('d'); },
      [](Desk& d) {
        d.device().typeKey(Key::Tab, 0, device::kShift);  // the date group, the time untouched
        Type(d, "04");
        d.device().typeKey(Key::Right);
        // A first digit replaces the units: "131" reaches 31 from any day
        // the clock shows (a "3" on the 30th would be refused).
        Type(d, "131");
        d.device().typeKey(Key::Enter);
      },
      Finished(1),
  });
  EXPECT_TRUE(service.setTimeCalls().empty());
}

}  // namespace
}  // namespace tavro
