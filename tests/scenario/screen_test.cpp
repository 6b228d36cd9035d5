// What the screen shows after each kind of tick of the whole program: the
// headless device keeps a screen image that only presents change, so a pel
// drawn but never presented (damage that fell short of the drawing) shows
// there as the old pel. After every tick that screen must be what a full
// repaint of the frame draws: ordinary seconds, a minute, the hour and the
// date at midnight, in both modes, and ticks under an open dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_internal.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;

std::vector<std::uint32_t> Pels(const device::PixelBuffer& b) {
  std::vector<std::uint32_t> pels;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) pels.push_back(b.at(x, y) & 0x00FFFFFF);
  return pels;
}

// The frame and everything in it drawn afresh, and presented.
void RepaintAll(Desk& d) {
  WinInvalidateRect(d.frame(), nullptr, TRUE);
  WinUpdateWindow(d.frame());
}

void ExpectScreenIsAFullRepaint(Desk& d, const std::string& what) {
  device::NativeId native = win::NativeOf(d.frame());
  std::vector<std::uint32_t> shown = Pels(d.device().screen(native));
  RepaintAll(d);
  device::PixelBuffer image = d.device().backing(native);
  std::vector<std::uint32_t> repainted = Pels(image);
  ASSERT_EQ(shown.size(), repainted.size()) << what;
  std::size_t differing = 0;
  Rect where;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != repainted[i]) {
      ++differing;
      int x = static_cast<int>(i % image.width), y = static_cast<int>(i / image.width);
      where = where.unite({x, y, x + 1, y + 1});
    }
  EXPECT_EQ(differing, 0u) << what << ": within x " << where.xLeft << "-" << where.xRight << ", y " << where.yBottom
                           << "-" << where.yTop << " of " << image.width << "x" << image.height;
}

struct Case {
  const char* what;
  USHORT usDispMode;
  const char* time;
  bool underDialog;
  int ticks;
};

// From 23:59:57: two ordinary seconds, then the minute, the hour, the date
// (and on a 12-hour clock the indicator) all at once, then one more second.
constexpr Case kCases[] = {
    {"analog", DM_ANALOG | DM_TIME | DM_DATE, "2024-05-17T23:59:57", false, 5},
    {"digital", DM_DIGITAL | DM_TIME | DM_DATE, "2024-05-17T23:59:57", false, 5},
    {"analog under the colours dialog", DM_ANALOG | DM_TIME | DM_DATE, "2024-05-17T10:19:58", true, 4},
    {"digital under the colours dialog", DM_DIGITAL | DM_TIME | DM_DATE, "2024-05-17T10:19:58", true, 4},
};

TEST(ScreenAfterTicks, IsAFullRepaintAfterEveryKindOfTick) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<scenario::Step> steps;
    if (c.underDialog) steps.push_back([](Desk& d) { d.key('s', device::kAlt), d.key('c'); });
    steps.push_back([](Desk& d) { d.advance(1000); });
    for (int i = 0; i < c.ticks; ++i)
      steps.push_back([](Desk& d) {
        DATETIME dt;
        DosGetDateTime(&dt);
        ExpectScreenIsAFullRepaint(d, "the tick to " + std::to_string(dt.hours) + ":" + std::to_string(dt.minutes) +
                                          ":" + std::to_string(dt.seconds));
        d.advance(1000);
      });
    auto r = RunTavro({.time = c.time,
                       .preferences = scenario::Bytes(
                           scenario::SavedRecord(c.usDispMode, {SWP_SIZE | SWP_MOVE | SWP_SHOW, 384, 341, 100, 100, 0, 0})),
                       .profileExtra = "[PM_National]\niTime=0\n",
                       .keepScreen = true},
                      steps);
    EXPECT_EQ(r.crash, "");
  }
}

}  // namespace
}  // namespace tavro
