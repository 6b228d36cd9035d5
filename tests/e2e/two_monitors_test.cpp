// The real program on two monitors side by side: a Xephyr of two 1024x768
// heads (Xinerama) nested in a private Xvfb, without a window manager. The
// first start lies on the primary (left) monitor at its size, maximize
// fills the monitor the clock is on, the Colors dialog opens on that
// monitor, and a place saved on a monitor that is gone comes back on the
// primary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "e2e/desktop_view.h"
#include "e2e/e2e_support.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::Place;
using test::XWindowId;

constexpr std::uint32_t kYellow = 0xFFFF00;  // a swatch of the Colors dialog
constexpr int kMonitorWidth = 1024;

class TwoMonitors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = test::XServer::Nested(test::WindowManager{},
                                    {"+xinerama", "-screen", "1024x768", "-screen", "1024x768"}).release();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server_->ok()) << server_->error();
    dir_ = fs::temp_directory_path() / ("tavro-monitors-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ini_ = dir_ / "user.ini";
    view_ = std::make_unique<test::XView>(server_->display());
    ASSERT_TRUE(view_->ok());
  }
  void TearDown() override {
    test::StopProgram(pid_);
    view_.reset();
    fs::remove_all(dir_);
  }

  // Starts the program with this profile ("" for a first start); the main
  // window once it shows.
  XWindowId start(const std::string& profile) {
    if (!profile.empty()) std::ofstream(ini_) << profile;
    pid_ = test::StartProgram(server_->display(),
                              {{"TAVRO_DEVICE", "x11"}, {"USER_INI", ini_.string()}, {"TAVRO_TIME", "2024-05-17T10:08:30"}});
    XWindowId main = 0;
    EXPECT_TRUE(waitUntil([&] {
      return (main = view_->byType("_NET_WM_WINDOW_TYPE_NORMAL")) != 0 && view_->place(main).viewable;
    })) << "the main window maps";
    return main;
  }
  bool placedAt(XWindowId w, const Place& p) {
    return waitUntil([&] { return view_->place(w) == p; });
  }
  bool titleShowsAt(int x, int y) {
    return waitUntil([&] { return test::ScreenPel(server_->display(), x, y) == test::kTitleBlue; });
  }
  // The leftmost column holding the colour, -1 where none does.
  int leftmost(std::uint32_t rgb) {
    test::ScreenImage image;
    if (!test::ReadScreen(server_->display(), 0, 0, 2 * kMonitorWidth, 768, image)) return -1;
    for (int x = 0; x < image.width; ++x)
      for (int y = 0; y < image.height; ++y)
        if (image.at(x, y) == rgb) return x;
    return -1;
  }
  static bool waitUntil(const std::function<bool()>& condition) {
    return test::WaitUntil(condition, std::chrono::seconds(15));
  }
  void xdo(const std::string& args) { test::Xdotool(server_->display(), args); }
  static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

  static test::XServer* server_;
  fs::path dir_, ini_;
  pid_t pid_ = -1;
  std::unique_ptr<test::XView> view_;
};

test::XServer* TwoMonitors::server_ = nullptr;

TEST_F(TwoMonitors, TheFirstStartMaximizeAndColorsFollowTheClocksMonitor) {
  ASSERT_EQ(test::QueryScreenSize(server_->display()).width, 2 * kMonitorWidth) << "one screen over both heads";
  // The first start's default: an eighth of the primary's width in, a third
  // of it wide, its upper half.
  Place first{kMonitorWidth / 8, 0, kMonitorWidth / 3, 384, true};
  XWindowId main = start("");
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(placedAt(main, first)) << Describe(view_->place(main));
  ASSERT_TRUE(titleShowsAt(first.x + 40, 14));

  // Dragged by its face onto the right monitor.
  int gx = first.x + 170, gy = 280;
  xdo("mousemove " + At(gx, gy) + " mousedown 1 sleep 0.05 mousemove " + At(gx + 500, gy) + " sleep 0.05 mousemove " +
      At(gx + 1000, gy) + " sleep 0.05 mouseup 1");
  Place right{first.x + 1000, 0, first.width, first.height, true};
  ASSERT_TRUE(placedAt(main, right)) << Describe(view_->place(main));
  ASSERT_TRUE(titleShowsAt(right.x + 40, 14));

  // Maximize: the right monitor, not both.
  xdo("mousemove " + At(right.x + right.width - 14, 12) + " click 1");
  EXPECT_TRUE(placedAt(main, {kMonitorWidth, 0, kMonitorWidth, 768, true})) << Describe(view_->place(main));
  test::Screenshot(server_->display(), "two_monitors_maximized.png");
  xdo("mousemove " + At(2 * kMonitorWidth - 14, 12) + " click 1");
  ASSERT_TRUE(placedAt(main, right)) << "restored: " << Describe(view_->place(main));

  // Colors opens on the clock's monitor.
  ASSERT_TRUE(titleShowsAt(right.x + 40, 14));
  xdo("key alt+s c");
  int swatch = -1;
  EXPECT_TRUE(waitUntil([&] { return (swatch = leftmost(kYellow)) >= 0; })) << "the dialog's Yellow swatch";
  EXPECT_GE(swatch, kMonitorWidth) << "on the right monitor";
  test::Screenshot(server_->display(), "two_monitors_colors.png");
  xdo("key Escape");
  EXPECT_TRUE(waitUntil([&] { return leftmost(kYellow) < 0; }));
}

TEST_F(TwoMonitors, APlaceSavedOnAMonitorThatIsGoneComesBackOnThePrimary) {
  // Saved right of both monitors, as on a third one.
  XWindowId main = start(test::ProfileWithFrame(2300, 100, 341, 384));
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(waitUntil([&] { return view_->place(main).viewable; }));
  Place p = view_->place(main);
  EXPECT_GE(p.x, 0);
  EXPECT_LE(p.x + p.width, kMonitorWidth) << "wholly on the primary: " << Describe(p);
  EXPECT_EQ(p.width, 341);
  EXPECT_TRUE(titleShowsAt(p.x + 40, p.y + 14));
}

}  // namespace
}  // namespace tavro
