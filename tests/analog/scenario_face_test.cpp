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
      std::vector<std::uint32_t> ticked = ClientPels(d);
      WinInvalidateRect(d.client(), nullptr, FALSE);
      WinUpdateWindow(d.client());
      std::vector<std::uint32_t> painted = ClientPels(d);
      ASSERT_EQ(painted.size(), ticked.size());
      size_t differing = 0;
      for (size_t i = 0; i < painted.size(); i++) differing += painted[i] != ticked[i];
      EXPECT_EQ(differing, 0u);
    });
    auto r = RunTavro({.time = "2024-05-17T10:19:30",
                       .preferences = scenario::Bytes(Saved(DM_TIME | DM_DATE | DM_ANALOG, c.cx, c.cy))},
                      steps);
    EXPECT_EQ(r.crash, "");
  }
}

}  // namespace
}  // namespace tavro
