// The Date/Time dialog in the real program on a real X server, driven by
// xdotool as a person would: Alt+S, D opens it, Tab reaches the time group,
// a new hour and minute are typed and Enter sets them; the face then shows
// the new time. The program runs on its process-local clock (TAVRO_TIME) and
// on a system bus that does not exist, so nothing here can set the
// machine's clock. Screenshots of each stage are left in the test's build
// folder (xshot) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/program_on_x.h"
#include "support/x_client.h"

namespace tavro {
namespace {

constexpr std::uint32_t kTitleBlue = 0x000080;
// A hand: its purple body and its black outline. The second hand, drawn by
// inversion, shows in neither colour.
constexpr std::uint32_t kHandPurple = 0x800080;
constexpr std::uint32_t kBlack = 0x000000;

class DateTimeOnX : public test::ProgramOnX {
 protected:
  void start(const char* time) {
    ProgramOnX::start(time, {{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (dir_ / "no-bus").string()}});
  }

  // Whether a hand lies along the ray from the face's middle at this angle
  // (degrees clockwise from twelve): most of the pels on the ray's inner
  // part are a hand's.
  bool handAt(double degrees) {
    test::ScreenImage face;
    if (!test::ReadScreen(server_->display(), middleX_ - 80, middleY_ - 80, 161, 161, face)) return false;
    double a = degrees * M_PI / 180;
    int on = 0, samples = 0;
    for (int r = 20; r <= 60; r += 4, samples++) {
      std::uint32_t p = face.at(static_cast<int>(std::lround(middleX_ + r * std::sin(a))),
                                static_cast<int>(std::lround(middleY_ - r * std::cos(a))));
      on += p == kHandPurple || p == kBlack;
    }
    return on * 4 >= samples * 3;
  }

  // The face's middle: the frame starts an eighth of the screen in, a third
  // of its width wide and half its height high, below the title and menu.
  int middleX_ = 0, middleY_ = 0;
};

// 10:08 on the 12-hour clock: the hour hand near ten, the minute hand near
// eight past. Setting 4:45 puts the hour hand three quarters past four and
// the minute hand at nine.
TEST_F(DateTimeOnX, TypingANewHourAndMinuteAndEnterMovesTheHands) {
  start("2024-05-17T10:08:30");
  int frameX = screen_.width / 8, width = screen_.width / 3, height = screen_.height / 2;
  middleX_ = frameX + width / 2;
  middleY_ = 44 + (height - 48) / 2;
  ASSERT_TRUE(waitUntil([&] { return pel(frameX + 40, 14) == kTitleBlue; })) << "the clock's frame shows up";
  ASSERT_TRUE(waitUntil([&] { return handAt(304) && handAt(51); })) << "the hands at 10:08";
  EXPECT_FALSE(handAt(142.5));
  EXPECT_FALSE(handAt(270));
  shot("e2e_datetime_1_clock.png");

  xdo("key alt+s");
  xdo("key d");
  ASSERT_TRUE(waitUntil([&] { return test::FindWindowByTitle(server_->display(), "Date & Time") != 0; }))
      << "the dialog opens";
  ASSERT_TRUE(waitUntil([&] { return pel(frameX + 40, 14) != kTitleBlue; })) << "and takes the activation";
  shot("e2e_datetime_2_dialog.png");

  // Tab from Set to the time group selects the hour; Right moves to the minute.
  xdo("key Tab");
  xdo("type --delay 60 04");
  xdo("key Right");
  xdo("type --delay 60 45");
  shot("e2e_datetime_3_typed.png");
  xdo("key Return");

  ASSERT_TRUE(waitUntil([&] { return handAt(142.5) && handAt(270); })) << "the hands at 4:45";
  EXPECT_FALSE(handAt(304));
  EXPECT_FALSE(handAt(51));
  EXPECT_TRUE(waitUntil([&] { return pel(frameX + 40, 14) == kTitleBlue; })) << "the clock active again";
  shot("e2e_datetime_4_set.png");
}

}  // namespace
}  // namespace tavro
