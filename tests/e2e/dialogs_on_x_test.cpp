// The preference dialogs of the real program on an X server of its own,
// driven by xdotool: Settings > Colors..., Face, the Yellow swatch, OK by
// pointer, and the face turns yellow; then every dialog by keyboard alone.
// Screenshots of the colours dialog are left in the test's build folder
// (xshot) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/desktop_view.h"
#include "e2e/program_on_x.h"
#include "support/x_screen.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kTitleBlue = 0x000080;  // the active title bar
constexpr std::uint32_t kFaceCyan = 0x00FFFF;   // the default face
constexpr std::uint32_t kYellow = 0xFFFF00;     // the Yellow swatch, and the face once chosen
constexpr std::uint32_t kTickPink = 0xFF00FF;   // the major tick marks' lit faces

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive, screen pels
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class DialogsOnX : public test::ProgramOnX {
 protected:
  // The program's dialog window while one is open, else 0.
  unsigned long dialog() {
    test::XView view(server_->display());
    test::XWindowId w = view.byType("_NET_WM_WINDOW_TYPE_DIALOG");
    return w && view.place(w).viewable ? w : 0;
  }
  // The bounding box of the pels of one colour within an area of the screen.
  Box find(std::uint32_t rgb, const Box& within) {
    test::ScreenImage image;
    Box box{within.right, within.bottom, within.left, within.top};
    if (!test::ReadScreen(server_->display(), within.left, within.top, within.width(), within.height(), image))
      return {};
    for (int y = within.top; y <= within.bottom; ++y)
      for (int x = within.left; x <= within.right; ++x)
        if (image.at(x, y) == rgb) {
          box.left = std::min(box.left, x), box.right = std::max(box.right, x);
          box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box.right < box.left ? Box{} : box;
  }
  Box whole() const { return {0, 0, screen_.width - 1, screen_.height - 1}; }

  void clickAt(int x, int y) { xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }
};

int Count(const test::ScreenImage& image, std::uint32_t rgb) {
  int n = 0;
  for (std::uint32_t p : image.pels) n += p == rgb;
  return n;
}

TEST_F(DialogsOnX, YellowFaceFromTheColoursDialogByPointer) {
  start();
  int frameX = screen_.width / 8;
  ASSERT_TRUE(waitUntil([&] { return pel(frameX + 40, 14) == kTitleBlue; })) << "the clock's frame shows up";
  ASSERT_TRUE(waitUntil([&] { return Count(screen(), kFaceCyan) > 5000; })) << "the cyan face";
  ASSERT_TRUE(find(kYellow, whole()).empty()) << "nothing yellow yet";

  // Settings > Colors... from the keyboard; the dialog shows its swatches.
  xdo("key alt+s c");
  ASSERT_TRUE(waitUntil([&] { return dialog() != 0; })) << "the dialog's window opens";
  Box yellow;
  ASSERT_TRUE(waitUntil([&] { return !(yellow = find(kYellow, whole())).empty(); })) << "the Yellow swatch";
  shot("e2e_dialogs_1_colors.png");
  // The swatch is 15 by 10 dialog units with a pel left out at each edge;
  // the other controls are found from it in dialog units (origin at the
  // dialog's lower left, y up).
  double ux = (yellow.width() + 2) / 15.0, uy = (yellow.height() + 2) / 10.0;
  double originX = yellow.left - 1 - 40 * ux, originY = yellow.bottom + 1 + 55 * uy;
  auto at = [&](double x, double y) {
    return std::pair<int, int>{static_cast<int>(originX + x * ux), static_cast<int>(originY - y * uy)};
  };
  auto clickUnits = [&](double x, double y) { clickAt(at(x, y).first, at(x, y).second); };
  auto pelUnits = [&](double x, double y) { return pel(at(x, y).first, at(x, y).second); };
  constexpr double kCyanX = 80 + 7.5, kYellowX = 40 + 7.5, kSwatchY = 55 + 5;

  EXPECT_NE(pelUnits(kYellowX, kSwatchY), kYellow) << "unchecked: a frame around the window colour";
  EXPECT_NE(pelUnits(kCyanX, kSwatchY), kFaceCyan) << "the background's swatch is the checked one";
  clickUnits(20 + 15, 105 + 5);  // "Face"
  ASSERT_TRUE(waitUntil([&] { return pelUnits(kCyanX, kSwatchY) == kFaceCyan; })) << "the face's Cyan swatch checked";
  clickUnits(kYellowX, kSwatchY);
  ASSERT_TRUE(waitUntil([&] { return pelUnits(kYellowX, kSwatchY) == kYellow; })) << "the Yellow swatch checked";
  EXPECT_NE(pelUnits(kCyanX, kSwatchY), kFaceCyan) << "and Cyan no longer";
  shot("e2e_dialogs_2_yellow_chosen.png");
  clickUnits(25 + 17, 10 + 7);  // OK
  ASSERT_TRUE(waitUntil([&] { return Count(screen(), kYellow) > 5000 && Count(screen(), kFaceCyan) < 100; }))
      << "the face turns yellow and the dialog is gone";
  shot("e2e_dialogs_3_yellow_face.png");

  EXPECT_EQ(dialog(), 0u) << "the dialog's window is gone";
}

// Each dialog by keyboard alone, as a user without a pointer works it: the
// menu's mnemonics open it over the ticking clock, Tab and the arrows move
// within it, Space chooses; Enter keeps the choice, Esc drops it, and the
// dialog's window is gone either way. A colour counted on the screen before
// the dialog opens and after it has gone shows what the clock was left with.
TEST_F(DialogsOnX, EachDialogWorksFromTheKeyboardAlone) {
  enum Then { kGrows, kStays, kVanishes };
  struct Case {
    const char* what;
    const char* open;    // xdotool keys
    const char* choose;  // within the dialog, from its first tab stop (OK)
    const char* close;
    std::uint32_t rgb;
    Then then;
  };
  // Colors: Tab to the parts, Right to Face, Tab to the swatches, Right to
  // Yellow. Tick Marks: Tab to the major marks, Down twice to Never.
  const Case cases[] = {
      {"Colors, Enter keeps", "alt+s c", "Tab Right Tab Right space", "Return", kYellow, kGrows},
      {"Colors, Esc drops", "alt+s c", "Tab Right Tab Right space", "Escape", kYellow, kVanishes},
      {"Tick Marks, Enter keeps", "alt+s t", "Tab Down Down", "Return", kTickPink, kVanishes},
      {"Tick Marks, Esc drops", "alt+s t", "Tab Down Down", "Escape", kTickPink, kStays},
      {"About, Enter", "alt+s b", "", "Return", kFaceCyan, kStays},
      {"About, Esc", "alt+s b", "", "Escape", kFaceCyan, kStays},
      {"About, Space on Ok", "alt+s b", "", "space", kFaceCyan, kStays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ini_);
    start();
    ASSERT_TRUE(waitUntil([&] { return Count(screen(), kFaceCyan) > 5000; })) << "the cyan face";
    const int before = Count(screen(), c.rgb);
    xdo(std::string("key ") + c.open);
    ASSERT_TRUE(waitUntil([&] { return dialog() != 0; })) << "the dialog's window opens";
    if (*c.choose) xdo(std::string("key ") + c.choose);
    xdo(std::string("key ") + c.close);
    ASSERT_TRUE(waitUntil([&] { return dialog() == 0; })) << "the dialog's window is gone";
    auto result = [&] {
      int now = Count(screen(), c.rgb);
      switch (c.then) {
        case kGrows: return now > before + 5000;
        case kStays: return now > before * 9 / 10;  // the hands cover a little as they move
        case kVanishes: return now < 20;
      }
      return false;
    };
    EXPECT_TRUE(waitUntil(result)) << "before: " << before << ", now: " << Count(screen(), c.rgb);
    test::StopProgram(pid_);
  }
}
}  // namespace
}  // namespace tavro
