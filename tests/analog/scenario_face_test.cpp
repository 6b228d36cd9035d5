// The analog face in the whole program: the clock's own timer drives the
// face through ordinary seconds and a minute change (with the minute hand
// where its shadow reaches past the centre disc), and what it shows is
// what a fresh paint of the same time shows.
#include <gtest/gtest.h>

#include <vector>

#include "analog/analog.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;

std::vector<std::uint32_t> ClientPels(Desk& d) {
  Rect r = d.clientRect();
  std::vector<std::uint32_t> pels;
  for (int y = r.yBottom; y < r.yTop; y++)
    for (int x = r.xLeft; x < r.xRight; x++) pels.push_back(d.pel({x, y}));
  return pels;
}

PREFERENCES Saved(USHORT usDispMode, SHORT cx, SHORT cy) {
  return scenario::SavedRecord(usDispMode, {SWP_SIZE | SWP_MOVE | SWP_SHOW, cy, cx, 100, 100, 0, 0});
}

// What the face shows, by the hands' positions, and the zone the clock
// reads it in (minutes west of UTC).
void ExpectShown(int h, int m, int s, int zoneWest) {
  EXPECT_EQ(dtLast.hours, HourHandPosition(static_cast<UCHAR>(h), static_cast<UCHAR>(m))) << "the hour hand";
  EXPECT_EQ(dtLast.minutes, m);
  EXPECT_EQ(dtLast.seconds, s);
  DATETIME now{};
  DosGetDateTime(&now);
  EXPECT_EQ(now.hours, h);
  EXPECT_EQ(now.timezone, zoneWest);
}

void ExpectSameAsAFreshPaint(Desk& d) {
  std::vector<std::uint32_t> ticked = ClientPels(d);
  WinInvalidateRect(d.client(), nullptr, FALSE);
  WinUpdateWindow(d.client());
  std::vector<std::uint32_t> painted = ClientPels(d);
  ASSERT_EQ(painted.size(), ticked.size());
  size_t differing = 0;
  for (size_t i = 0; i < painted.size(); i++) differing += painted[i] != ticked[i];
  EXPECT_EQ(differing, 0u);
}

// In Berlin, 2024: summer time began at 02:00 on 31 March (01:59:59 CET is
// followed by 03:00:00 CEST) and ended at 03:00 on 27 October (02:59:59
// CEST is followed by 02:00:00 CET). The clock runs on the virtual clock
// across each change, and a start at a time that night skips or repeats
// is taken as glibc's mktime takes it.
TEST(AnalogScenario, TheFaceFollowsTheZoneAcrossDaylightSavingChanges) {
  constexpr int kCet = -60, kCest = -120;
  struct Shown {
    std::uint64_t afterMs;  // since the look before
    int h, m, s, zone;
  };
  struct Case {
    const char* what;
    const char* start;
    std::vector<Shown> looks;
  };
  const Case cases[] = {
      {"spring forward", "2024-03-31T01:59:58", {{0, 1, 59, 58, kCet}, {1000, 1, 59, 59, kCet}, {1000, 3, 0, 0, kCest}}},
      {"the repeated hour",
       "2024-10-27T01:59:59",
       {{0, 1, 59, 59, kCest},
        {1000, 2, 0, 0, kCest},
        {3600'000, 2, 0, 0, kCet},
        {3540'000, 2, 59, 0, kCet},
        {60'000, 3, 0, 0, kCet}}},
      // A time the night skips is read as the same time after the gap.
      {"a start in the skipped hour", "2024-03-31T02:30:00", {{0, 3, 30, 0, kCest}, {1000, 3, 30, 1, kCest}}},
      // A time the night has twice is read as its second, in standard time.
      {"a start in the repeated hour", "2024-10-27T02:30:00", {{0, 2, 30, 0, kCet}, {1800'000, 3, 0, 0, kCet}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<scenario::Step> steps;
    // Each step looks, then moves the clock on to the next look: a step
    // that left the clock alone would let it run on to the next tick.
    for (std::size_t i = 0; i < c.looks.size(); ++i)
      steps.push_back([&c, i](Desk& d) {
        const Shown& look = c.looks[i];
        ExpectShown(look.h, look.m, look.s, look.zone);
        if (i + 1 < c.looks.size()) d.advance(c.looks[i + 1].afterMs);
      });
    steps.push_back(ExpectSameAsAFreshPaint);
    auto r = RunTavro({.time = c.start, .zone = "Europe/Berlin"}, steps);
    EXPECT_EQ(r.crash, "");
  }
}

// A clock set on by whole hours (the hour edited in the Date/Time dialog)
// keeps its minute and second: the next tick still moves the hour hand.
TEST(AnalogScenario, AJumpOfAWholeHourMovesTheHourHand) {
  auto r = RunTavro({.time = "2024-05-17T10:15:00"}, {[](Desk& d) { d.advance(3600'000); },
                                                      [](Desk& d) {
                                                        ExpectShown(11, 15, 0, -120);
                                                        ExpectSameAsAFreshPaint(d);
                                                      }});
  EXPECT_EQ(r.crash, "");
}

TEST(AnalogScenario, RunningClockMatchesAFreshPaintAcrossAMinute) {
  struct Case {
    const char* what;
    SHORT cx, cy;
  };
  const Case kCases[] = {{"square, date inside", 420, 460}, {"tall, date below", 320, 560}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<scenario::Step> steps;
    steps.push_back([](Desk&) {
      EXPECT_EQ(dtLast.hours, HourHandPosition(10, 19));
      EXPECT_EQ(dtLast.minutes, 19);
    });
    // 10:19:30 to 10:20:15, one second at a time on the program's own timer.
    for (int i = 0; i < 45; i++) steps.push_back([](Desk& d) { d.advance(1000); });
    steps.push_back([](Desk& d) {
      EXPECT_EQ(dtLast.minutes, 20);
      ExpectSameAsAFreshPaint(d);
    });
    auto r = RunTavro({.time = "2024-05-17T10:19:30",
                       .preferences = scenario::Bytes(Saved(DM_TIME | DM_DATE | DM_ANALOG, c.cx, c.cy))},
                      steps);
    EXPECT_EQ(r.crash, "");
  }
}

}  // namespace
}  // namespace tavro
