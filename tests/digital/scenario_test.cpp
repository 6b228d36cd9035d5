// The whole program in digital mode on the headless desktop: the national
// settings read at creation, the first paint, and what an ordinary tick
// brings to the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;

// A saved record with the default colours, the frame at 100, 100.
std::vector<std::uint8_t> DigitalRecord(USHORT usDispMode, SHORT cx, SHORT cy) {
  // The list takes the height before the width, the reverse of this function's parameters.
  return scenario::Bytes(scenario::SavedRecord(usDispMode, {0, cy, cx, 100, 100, 0, 0}));
}

// Asks the client's own presentation space which RGB value the colour index stands for, so that it
// can be compared directly with pels read from the desktop. The space is released before
// returning, and the client window must still exist.
std::uint32_t BackgroundRgb(Desk& d) {
  HPS hpsQuery = WinGetPS(d.client());
  std::uint32_t rgb = (std::uint32_t)GpiQueryRGBColor(hpsQuery, 0, CLR_DARKCYAN);
  WinReleasePS(hpsQuery);
  return rgb;
}

// Counts the pels that differ from the background, in desktop coordinates. The right and top edges
// are exclusive, so rectangles sharing an edge count no pel twice, and an empty rectangle gives 0.
long InkOnDesktop(Desk& d, const Rect& r, std::uint32_t background) {
  long n = 0;
  for (int y = r.yBottom; y < r.yTop; y++)
    for (int x = r.xLeft; x < r.xRight; x++) n += d.pel({x, y}) != background;
  return n;
}

// Does nothing unless TAVRO_SHOT_DIR is set; the name "digital-both-12h" then gives
// program-digital-both-12h.png in that directory.
void Shot(Desk& d, const char* name) {
  if (const char* dir = std::getenv("TAVRO_SHOT_DIR")) d.png(std::string(dir) + "/program-" + name + ".png");
}

// The first step measures the window and moves the clock from 10:08:30 to 10:08:31; the second
// sees what that tick presented. The steps share the locals captured by reference, so these are
// declared outside the run.
TEST(DigitalProgram, PaintsTimeAndDateAndATickPresentsOneCell) {
  Rect client, timeBand;
  std::uint32_t background = 0;
  auto r = RunTavro({.time = "2024-05-17T10:08:30",
                     .preferences = DigitalRecord(DM_DIGITAL | DM_TIME | DM_DATE, 400, 250),
                     .profileExtra = "[PM_National]\niTime=0\n"},
                    {
                        [&](Desk& d) {
                          EXPECT_EQ(f12Hour, 1) << "the national settings are read at creation";
                          client = d.clientRect();
                          background = BackgroundRgb(d);
                          // Rounding down gives an odd row to the time: a height of 121 leaves 60
                          // rows for the date and 61 for the time.
                          int yHalf = client.yBottom + client.height() / 2;
                          timeBand = {client.xLeft, yHalf, client.xRight, client.yTop};
                          EXPECT_GT(InkOnDesktop(d, timeBand, background), 0) << "the time";
                          EXPECT_GT(InkOnDesktop(d, {client.xLeft, client.yBottom, client.xRight, yHalf}, background), 0)
                              << "the date";
                          Shot(d, "digital-both-12h");
                          d.device().keepPresented();
                          // The result is dropped on purpose: this empties the record of the first
                          // paint, which would otherwise count as part of the tick.
                          d.device().takePresented();
                          d.advance(1000);
                        },
                        [&](Desk& d) {
                          Rect native = d.nativeRect();
                          // Presented rectangles are relative to the native window, while the band
                          // is in desktop coordinates. With a native left edge at 100, a desktop x
                          // of 110 becomes 10.
                          Rect band = timeBand.offset(-native.xLeft, -native.yBottom);
                          long area = 0;
                          for (const auto& [id, rect] : d.device().takePresented()) {
                            // A rectangle equals its intersection with the band only if it lies
                            // wholly inside it.
                            EXPECT_EQ(rect.intersect(band), rect) << "only the time band changes";
                            area += static_cast<long>(rect.width()) * rect.height();
                          }
                          // Without this lower bound, a tick that presented nothing would pass the
                          // loop and the upper limit alike.
                          EXPECT_GT(area, 0) << "the tick reaches the screen";
                          // The last seconds digit's cell: well under a tenth of the band.
                          EXPECT_LT(area, static_cast<long>(band.width()) * band.height() / 10);
                        },
                    });
  EXPECT_EQ(r.crash, "");
}

TEST(DigitalProgram, MinimizedTheIconChangesOnceAMinute) {
  auto r = RunTavro({.args = {"iconic"},
                     .time = "2024-05-17T10:08:30",
                     .preferences = DigitalRecord(DM_DIGITAL | DM_TIME | DM_DATE, 400, 250),
                     .profileExtra = "[PM_National]\niTime=0\n"},
                    {
                        [](Desk& d) {
                          EXPECT_TRUE(d.framePos().fs & SWP_MINIMIZE);
                          EXPECT_NE(fMinimized, 0);
                          Rect client = d.clientRect();
                          std::uint32_t background = BackgroundRgb(d);
                          // Minimized on a 12-hour clock, the halves hold the time and the
                          // indicator; the date is left out although the saved mode includes it.
                          int yHalf = client.yBottom + client.height() / 2;
                          EXPECT_GT(InkOnDesktop(d, {client.xLeft, yHalf, client.xRight, client.yTop}, background), 0)
                              << "hours and minutes";
                          EXPECT_GT(InkOnDesktop(d, {client.xLeft, client.yBottom, client.xRight, yHalf}, background), 0)
                              << "the indicator below them";
                          Shot(d, "digital-minimized-12h");
                          d.device().keepPresented();
                          d.device().takePresented();
                          d.advance(1000);
                        },
                        [](Desk& d) {
                          // Taking the list also empties it, so the last step sees only what the
                          // following 29 seconds bring.
                          EXPECT_TRUE(d.device().takePresented().empty()) << "the seconds are not shown";
                          d.advance(29000);  // to 10:09:00
                        },
                        [](Desk& d) { EXPECT_FALSE(d.device().takePresented().empty()) << "the minute is"; },
                    });
  EXPECT_EQ(r.crash, "");
}

// Three seconds pass before the check, so it covers the ticks as well as the first paint.
TEST(DigitalProgram, ASavedModeWithNeitherTimeNorDateShowsAnEmptyClient) {
  auto r = RunTavro({.preferences = DigitalRecord(DM_DIGITAL, 400, 250)},
                    {
                        [](Desk& d) { d.advance(3000); },
                        [](Desk& d) {
                          Rect client = d.clientRect();
                          EXPECT_EQ(InkOnDesktop(d, client, BackgroundRgb(d)), 0);
                        },
                    });
  EXPECT_EQ(r.crash, "");
}

}  // namespace
}  // namespace tavro
