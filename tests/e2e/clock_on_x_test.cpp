// The real program on a real X server, driven by xdotool as a person would
// drive it and judged by what the screen shows: the View menu opened and
// Digital chosen, the face dragged, the frame controls hidden and shown,
// the window minimized to its icon and restored, and Alt+X ending it
// without writing the profile, on a bare X server and under a reparenting
// window manager (openbox), where minimizing goes through the manager; the
// frame sized narrow by its border, its menu bar on two rows and View
// opened from the second; the colours dialog opened over the ticking clock
// and closed by Esc. Screenshots of each stage are left in the test's build
// folder (xshot) for a look.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_on_x.h"
#include "support/x_client.h"
#include "support/x_screen.h"

namespace tavro {
namespace test {
void PrintTo(WindowManager wm, std::ostream* out) { *out << (wm == WindowManager::None ? "no window manager" : "openbox"); }
}  // namespace test
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kTitleBlue = 0x000080;  // the active title bar
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kFaceCyan = 0x00FFFF;  // the analog face's default colour

// A point on the X screen (origin top left).
struct XPoint {
  int x, y;
};

class ClockOnX : public test::ProgramOnX {
 protected:
  using ProgramOnX::pel;
  std::uint32_t pel(XPoint p) { return pel(p.x, p.y); }
  bool managed() const { return wm_ == test::WindowManager::Openbox; }
  void shot(const std::string& stage) { ProgramOnX::shot("e2e_" + std::string(managed() ? "openbox_" : "") + stage + ".png"); }
  std::string at(XPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

  // The frame's top left on the screen, from the default place it starts at
  // (an eighth of the width in, the upper half of the screen) and the moves
  // made since.
  XPoint frame_{0, 0};
  XPoint titlePoint() { return {frame_.x + 40, frame_.y + 14}; }  // left in the title bar, clear of the text
  int menuRow() { return frame_.y + 4 + 20 + 9; }
};


bool Dark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80; }

// The bar items' labels along the menu bar: [left, right) of each run of
// dark text columns.
std::vector<std::pair<int, int>> Labels(const test::ScreenImage& bar) {
  std::vector<std::pair<int, int>> labels;
  int gap = 100;
  for (int x = bar.x; x < bar.x + bar.width; ++x) {
    bool ink = false;
    for (int y = bar.y; y < bar.y + bar.height; ++y) ink = ink || Dark(bar.at(x, y));
    if (ink && gap > 8) labels.push_back({x, x + 1});
    if (ink) labels.back().second = x + 1;
    gap = ink ? 0 : gap + 1;
  }
  return labels;
}

// The same, with and without a window manager.
class ClockOnDesktops : public ClockOnX, public ::testing::WithParamInterface<test::WindowManager> {
 protected:
  void SetUp() override {
    wm_ = GetParam();
    ClockOnX::SetUp();
  }
};

TEST_P(ClockOnDesktops, ViewDigitalDragToggleMinimizeRestoreAndExit) {
  start();
  frame_ = {screen_.width / 8, 0};
  ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kTitleBlue; })) << "the clock's frame shows up";
  if (!managed()) {
    EXPECT_NE(test::FindWindowByTitle(server_->display(), "Tavro"), 0u);
  }
  int width = screen_.width / 3, height = screen_.height / 2;
  XPoint faceMiddle{frame_.x + width / 2, frame_.y + 44 + (height - 48) / 2};
  ASSERT_TRUE(waitUntil([&] { return pel(faceMiddle) == kFaceCyan || pel({faceMiddle.x + 30, faceMiddle.y}) == kFaceCyan; }))
      << "the analog face";
  shot("1_analog");

  // The View menu: the second label of the bar; its pulldown opens below.
  auto labels = Labels(area(frame_.x + 5, menuRow() - 5, width - 10, 11));
  ASSERT_EQ(labels.size(), 2u) << "Settings and View: " << ::testing::PrintToString(labels);
  XPoint view{(labels[1].first + labels[1].second) / 2, menuRow()};
  xdo("mousemove " + at(view) + " click 1");
  int pulldownTop = frame_.y + 4 + 40;
  int left = 0;
  ASSERT_TRUE(waitUntil([&] {
    auto row = area(labels[1].first - 20, pulldownTop + 6, 30, 1);
    for (int x = row.x; x < row.x + row.width && !left; ++x)
      if (row.at(x, row.y) == kBlack) left = x;  // the pulldown's outline
    return left != 0;
  })) << "the View pulldown opens";
  // Its outline runs down to its bottom edge; Digital is its last item.
  auto column = area(left, pulldownTop, 1, 200);
  int bottom = pulldownTop;
  while (bottom + 1 < pulldownTop + 200 && column.at(left, bottom + 1) == kBlack) ++bottom;
  ASSERT_GT(bottom, pulldownTop + 60) << "four items and a separator";
  EXPECT_EQ(pel({left + 40, pulldownTop + 3}), kWhite) << "on the menu colour";
  shot("2_view_menu");
  xdo("mousemove " + at({left + 30, bottom - 10}) + " click 1");
  ASSERT_TRUE(waitUntil([&] {
    auto face = area(frame_.x + 8, frame_.y + 48, width - 16, height - 56);
    for (std::uint32_t p : face.pels)
      if (p == kFaceCyan) return false;
    return pel({left + 40, pulldownTop + 3}) != kWhite;
  })) << "the digital readout replaces the face and the pulldown is gone";
  auto readout = area(frame_.x + 8, frame_.y + 48, width - 16, height - 56);
  std::uint32_t background = readout.pels[0];
  int digits = 0;
  for (std::uint32_t p : readout.pels) digits += p != background;
  EXPECT_GT(digits, 500) << "the time in large digits";
  shot("3_digital");

  // Dragging the face moves the whole frame.
  XPoint grip{frame_.x + width / 2, frame_.y + height / 2};
  test::Drag(server_->display(), {{grip.x, grip.y}, {grip.x + 30, grip.y + 20}, {grip.x + 60, grip.y + 40}});
  XPoint before = frame_;
  frame_ = {frame_.x + 60, frame_.y + 40};
  ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kTitleBlue && pel({before.x + 2, before.y + 2}) == kBlack; }))
      << "the frame followed the pointer";
  shot("4_dragged");

  // Alt+F hides the controls: only the sizing border stays; a double click
  // on the face brings them back.
  xdo("key alt+f");
  ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == background; })) << "the readout where the title was";
  EXPECT_EQ(pel({frame_.x + 100, frame_.y}), kBlack) << "the border's outline";
  EXPECT_EQ(pel({frame_.x + 100, frame_.y + 2}), 0xCCCCCCu) << "the grey border";
  shot("5_hidden");
  xdo("mousemove " + at({frame_.x + width / 2, frame_.y + height / 2}) + " click --repeat 2 --delay 60 1");
  ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kTitleBlue; })) << "the controls are back";

  // The minimize button makes the frame an icon at the lower left that
  // shows the time; a double click on it restores the frame. Under a
  // window manager the manager iconifies it, and activating it from there
  // (as its taskbar does) restores it.
  XPoint minimize{frame_.x + width - 4 - 30, frame_.y + 14};
  xdo("mousemove " + at(minimize) + " click 1");
  if (managed()) {
    ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kBlack; })) << "iconified by the manager";
    EXPECT_EQ(pel({32, screen_.height - 32}), kBlack) << "the manager keeps the icon, not the desktop";
    shot("6_iconified");
    xdo("search --name '^Tavro$' windowactivate");
    ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kTitleBlue; })) << "restored by the manager";
    EXPECT_NE(pel({frame_.x + 100, frame_.y + 100}), kBlack) << "restored where it was";
    shot("7_restored");
  } else {
    int icon = 64;
    XPoint iconMiddle{icon / 2, screen_.height - icon / 2};
    ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kBlack && pel(iconMiddle) != kBlack; }))
        << "minimized to its icon";
    auto iconImage = area(0, screen_.height - icon, icon, icon);
    int lit = 0;
    for (std::uint32_t p : iconImage.pels) lit += p != iconImage.pels[0];
    EXPECT_GT(lit, 50) << "the icon shows the time";
    shot("6_icon");
    xdo("mousemove " + at(iconMiddle) + " click --repeat 2 --delay 80 1");
    ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kTitleBlue; })) << "restored";
    EXPECT_TRUE(waitUntil([&] { return pel({icon / 2, screen_.height - icon - 20}) == kBlack; }))
        << "no system menu left open over the desktop";
    EXPECT_NE(pel({frame_.x + 100, frame_.y + 100}), kBlack) << "restored where it was";
    shot("7_restored");
  }

  // Alt+X ends the program; nothing is written.
  xdo("key alt+x");
  int status = 0;
  ASSERT_TRUE(waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) << "Alt+X ends the program";
  pid_ = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(ini_)) << "Exit writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ClockOnDesktops, ::testing::Values(test::WindowManager::None, test::WindowManager::Openbox),
                         [](const auto& info) { return info.param == test::WindowManager::None ? "BareX" : "Openbox"; });

TEST_F(ClockOnX, SizedNarrowTheMenuBarTakesTwoRowsAndViewOpensFromTheSecond) {
  start();
  frame_ = {screen_.width / 8, 0};
  ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kTitleBlue; })) << "the clock's frame shows up";
  int width = screen_.width / 3, height = screen_.height / 2, narrow = 104;
  // The right sizing border dragged in to 104 pels.
  XPoint grip{frame_.x + width - 2, frame_.y + height / 2};
  test::Drag(server_->display(), {{grip.x, grip.y}, {grip.x - 100, grip.y}, {frame_.x + narrow - 2, grip.y}});
  int cyMenu = 20;
  auto row = [&](int i) { return Labels(area(frame_.x + 5, menuRow() + i * cyMenu - 5, narrow - 10, 11)); };
  ASSERT_TRUE(waitUntil([&] { return pel({frame_.x + narrow + 10, grip.y}) == kBlack && row(1).size() == 1; }))
      << "narrow, with a second row of the menu bar";
  EXPECT_EQ(row(0).size(), 1u) << "Settings alone on the first row";
  shot("8_narrow");
  auto second = row(1);
  XPoint view{(second[0].first + second[0].second) / 2, menuRow() + cyMenu};
  xdo("mousemove " + at(view) + " click 1");
  int pulldownTop = frame_.y + 4 + 20 + 2 * cyMenu;
  EXPECT_TRUE(waitUntil([&] {
    auto line = area(second[0].first - 20, pulldownTop + 6, 30, 1);
    for (int x = line.x; x < line.x + line.width; ++x)
      if (line.at(x, line.y) == kBlack) return true;  // the pulldown's outline
    return false;
  })) << "the View pulldown opens below the second row";
  shot("9_narrow_view");
}

// Settings, Colors opens the colours dialog: its template puts it partly
// below the screen, so it comes up on the bottom edge, grey over the black
// root; the face keeps ticking while it is open; Esc closes it.
TEST_F(ClockOnX, TheColoursDialogOpensOnTheScreenOverTheTickingClockAndEscClosesIt) {
  start();
  frame_ = {screen_.width / 8, 0};
  ASSERT_TRUE(waitUntil([&] { return pel(titlePoint()) == kTitleBlue; })) << "the clock's frame shows up";
  int width = screen_.width / 3, height = screen_.height / 2;
  auto face = [&] { return area(frame_.x + 8, frame_.y + 48, width - 16, height - 56).pels; };
  // The bottom rows of the screen, well below the clock.
  auto dialogPels = [&] {
    int n = 0;
    for (std::uint32_t p : area(0, screen_.height - 4, screen_.width, 1).pels) n += p == 0xCCCCCCu;
    return n;
  };
  ASSERT_EQ(dialogPels(), 0);
  xdo("key alt+s");
  xdo("key c");
  ASSERT_TRUE(waitUntil([&] { return dialogPels() > 200; })) << "the dialog on the screen's bottom edge";
  shot("dialog_colours");
  std::vector<std::uint32_t> before = face();
  EXPECT_TRUE(waitUntil([&] { return face() != before; })) << "the second hand moves under the dialog";
  xdo("key Escape");
  EXPECT_TRUE(waitUntil([&] { return dialogPels() == 0; })) << "Esc closes it";
  EXPECT_EQ(pel(titlePoint()), kTitleBlue) << "the clock is active again";
}

}  // namespace
}  // namespace tavro
