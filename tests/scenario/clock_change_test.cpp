// The whole program on the headless device's wall clock when that clock or
// the zone changes under it: the next tick comes at once (the virtual clock
// has not moved), and the screen is then what a full repaint at the new time
// draws, in either mode, minimized and under the Date/Time dialog, whose
// running fields follow too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "datetime/timedlg.h"
#include "platform/win/win_internal.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;
using scenario::Step;

constexpr std::int64_t kSecond = 1'000'000'000;

std::int64_t Utc(int year, int month, int day, int h, int m, int s) {
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
  tm.tm_hour = h, tm.tm_min = m, tm.tm_sec = s;
  return static_cast<std::int64_t>(timegm(&tm)) * kSecond;
}

std::vector<std::uint32_t> Pels(const device::PixelBuffer& b) {
  std::vector<std::uint32_t> pels;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) pels.push_back(b.at(x, y) & 0x00FFFFFF);
  return pels;
}

// What the screen shows now equals the frame drawn afresh.
void ExpectScreenIsAFullRepaint(Desk& d, const char* what) {
  device::NativeId native = win::NativeOf(d.frame());
  std::vector<std::uint32_t> shown = Pels(d.device().screen(native));
  WinInvalidateRect(d.frame(), nullptr, TRUE);
  WinUpdateWindow(d.frame());
  std::vector<std::uint32_t> repainted = Pels(d.device().backing(native));
  std::size_t differing = 0;
  for (std::size_t i = 0; i < shown.size() && i < repainted.size(); ++i) differing += shown[i] != repainted[i];
  EXPECT_EQ(shown.size(), repainted.size()) << what;
  EXPECT_EQ(differing, 0u) << what;
}

struct Change {
  const char* what;
  void (*make)(device::HeadlessDevice&);
  int hours;  // the local hour after it (Berlin, or New York)
  int day;
};

// From 2027-01-02 12:30:20 in Berlin, all within the minute.
const Change kChanges[] = {
    {"the clock set back 2 h", [](device::HeadlessDevice& dev) { dev.stepWallClock(-7200 * kSecond); }, 10, 2},
    {"the clock set a day on", [](device::HeadlessDevice& dev) { dev.stepWallClock(86400 * kSecond); }, 12, 3},
    {"a resume after 3 h", [](device::HeadlessDevice& dev) { dev.suspend(3 * 3600 * 1000); }, 15, 2},
    {"the zone changed to New York", [](device::HeadlessDevice& dev) { dev.setTimeZone("America/New_York"); }, 6, 2},
};

struct Mode {
  const char* what;
  USHORT usDispMode;
  bool iconic;
  bool dialog;
};

const Mode kModes[] = {
    {"analog", DM_ANALOG | DM_TIME | DM_DATE, false, false},
    {"digital", DM_DIGITAL | DM_TIME | DM_DATE, false, false},
    {"analog minimized", DM_ANALOG | DM_TIME | DM_DATE, true, false},
    {"analog under the Date/Time dialog", DM_ANALOG | DM_TIME | DM_DATE, false, true},
};

TEST(ClockChange, TheNextTickComesAtOnceAndTheScreenIsAFullRepaintAtTheNewTime) {
  for (const Mode& mode : kModes) {
    for (const Change& change : kChanges) {
      SCOPED_TRACE(::testing::Message() << mode.what << ", " << change.what);
      static std::uint64_t changedAt;
      static const Change* current;
      current = &change;
      std::vector<Step> steps = {
          [](Desk& d) { d.device().setWallClock(Utc(2027, 1, 2, 11, 30, 20) + kSecond / 2); },
      };
      if (mode.dialog) {
        steps.push_back([](Desk& d) { d.key('s', device::kAlt); });
        steps.push_back([](Desk& d) { d.key('d'); });
      }
      steps.push_back([](Desk& d) {
        DATETIME dt;
        DosGetDateTime(&dt);
        ASSERT_EQ(dt.hours, 12);
        changedAt = d.device().nowMs();
        current->make(d.device());
      });
      steps.push_back([&mode](Desk& d) {
        EXPECT_EQ(d.device().nowMs(), changedAt) << "the tick came at once";
        DATETIME dt;
        DosGetDateTime(&dt);
        EXPECT_EQ(dt.hours, current->hours);
        EXPECT_EQ(dt.day, current->day);
        if (mode.usDispMode & DM_ANALOG) {
          EXPECT_EQ(dtLast.hours, (5 * dt.hours) % 60 + dt.minutes / 12) << "the hour hand";
        }
        if (mode.dialog) {
          ASSERT_NE(hwndTimeDlg, 0u);
          EXPECT_EQ(asFieldValue[FLD_HOUR], current->hours) << "the dialog's running fields";
          EXPECT_EQ(asFieldValue[FLD_DAY], current->day);
        }
        ExpectScreenIsAFullRepaint(d, "after the change");
      });
      auto r = RunTavro(
          {.args = mode.iconic ? std::vector<std::string>{"iconic"} : std::vector<std::string>{},
           .time = "",  // the system's clock: the headless device's wall clock
           .preferences = scenario::Bytes(
               scenario::SavedRecord(mode.usDispMode, {SWP_SIZE | SWP_MOVE | SWP_SHOW, 384, 341, 100, 100, 0, 0})),
           .profileExtra = "[PM_National]\niTime=0\n",
           .keepScreen = true,
           .beforeStart = [] { ::setenv("TZ", "Europe/Berlin", 1); }},
          steps);
      EXPECT_EQ(r.crash, "");
      EXPECT_EQ(r.stepsRun, static_cast<int>(steps.size()));
    }
  }
}

}  // namespace
}  // namespace tavro
