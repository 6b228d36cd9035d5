// The real program on two monitors side by side: a Xephyr of two 1024x768
// heads (Xinerama) nested in a private Xvfb, without a window manager. The
// first start lies on the primary (left) monitor at its size, maximize
// fills the monitor the clock is on, the Colors dialog opens on that
// monitor, and a saved place comes back on its monitor, or on the primary
// when that monitor is gone.
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "e2e/desktop_view.h"
#include "e2e/e2e_support.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

namespace tavro {
namespace {

using test::At;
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
    run_ = std::make_unique<test::DesktopRun>(server_->display(), "monitors-e2e");
    ASSERT_TRUE(run_->ok());
  }
  void TearDown() override { run_.reset(); }

  // The leftmost column holding the colour, -1 where none does.
  int leftmost(std::uint32_t rgb) {
    test::ScreenImage image;
    if (!test::ReadScreen(server_->display(), 0, 0, 2 * kMonitorWidth, 768, image)) return -1;
    for (int x = 0; x < image.width; ++x)
      for (int y = 0; y < image.height; ++y)
        if (image.at(x, y) == rgb) return x;
    return -1;
  }
  test::XView& view() { return run_->view(); }
  static bool waitUntil(const std::function<bool()>& condition) { return test::WaitLong(condition); }

  static test::XServer* server_;
  std::unique_ptr<test::DesktopRun> run_;
};

test::XServer* TwoMonitors::server_ = nullptr;

TEST_F(TwoMonitors, TheFirstStartMaximizeAndColorsFollowTheClocksMonitor) {
  ASSERT_EQ(test::QueryScreenSize(server_->display()).width, 2 * kMonitorWidth) << "one screen over both heads";
  // The first start's default: an eighth of the primary's width in, a third
  // of it wide, its upper half.
  Place first{kMonitorWidth / 8, 0, kMonitorWidth / 3, 384, true};
  XWindowId main = run_->start("");
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(run_->placedAt(main, first)) << Describe(view().place(main));
  ASSERT_TRUE(run_->titleShowsAt(first.x + 40, 14));

  // Dragged by its face onto the right monitor.
  int gx = first.x + 170, gy = 280;
  test::Drag(run_->display(), {{gx, gy}, {gx + 500, gy}, {gx + 1000, gy}});
  Place right{first.x + 1000, 0, first.width, first.height, true};
  ASSERT_TRUE(run_->placedAt(main, right)) << Describe(view().place(main));
  ASSERT_TRUE(run_->titleShowsAt(right.x + 40, 14));

  // Maximize: the right monitor, not both.
  run_->xdo("mousemove " + At(right.x + right.width - 14, 12) + " click 1");
  EXPECT_TRUE(run_->placedAt(main, {kMonitorWidth, 0, kMonitorWidth, 768, true})) << Describe(view().place(main));
  test::Screenshot(server_->display(), "two_monitors_maximized.png");
  run_->xdo("mousemove " + At(2 * kMonitorWidth - 14, 12) + " click 1");
  ASSERT_TRUE(run_->placedAt(main, right)) << "restored: " << Describe(view().place(main));

  // Colors opens on the clock's monitor.
  ASSERT_TRUE(run_->titleShowsAt(right.x + 40, 14));
  run_->xdo("key alt+s c");
  int swatch = -1;
  EXPECT_TRUE(waitUntil([&] { return (swatch = leftmost(kYellow)) >= 0; })) << "the dialog's Yellow swatch";
  EXPECT_GE(swatch, kMonitorWidth) << "on the right monitor";
  test::Screenshot(server_->display(), "two_monitors_colors.png");
  run_->xdo("key Escape");
  EXPECT_TRUE(waitUntil([&] { return leftmost(kYellow) < 0; }));
}

TEST_F(TwoMonitors, ASavedPlaceComesBackOnItsMonitorOrOnThePrimaryWhenThatIsGone) {
  // On the right monitor: there again.
  Place right{1300, 100, 341, 384, true};
  XWindowId main = run_->start(test::ProfileWithFrame(right.x, right.y, right.width, right.height));
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(run_->placedAt(main, right)) << Describe(view().place(main));
  EXPECT_TRUE(run_->titleShowsAt(right.x + 40, right.y + 14));

  // Right of both monitors, as on a third one that is gone: on the primary.
  main = run_->start(test::ProfileWithFrame(2300, 100, 341, 384));
  ASSERT_NE(main, 0u);
  Place p;
  EXPECT_TRUE(waitUntil([&] {
    p = view().place(main);
    return p.viewable && p.x >= 0 && p.x + p.width <= kMonitorWidth && p.width == 341;
  })) << "wholly on the primary: " << Describe(p);
  EXPECT_TRUE(run_->titleShowsAt(p.x + 40, p.y + 14));
}

}  // namespace
}  // namespace tavro
