// A screen that shrinks while the clock runs under a reparenting window
// manager (a resizeable Xephyr, `xrandr -s 800x600` on it): the manager
// brings the frame back onto the screen, and the frame's idea of its place
// follows, so that a drag of the face and the place saved on exit start
// from where the frame is seen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/desktop_view.h"
#include "e2e/e2e_support.h"
#include "support/x_client.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

// Last: its macros (None, Bool, ...) would clash with the headers above.
#include <X11/Xlib.h>

namespace tavro {
namespace {

using test::At;
using test::Describe;
using test::Place;
using test::WindowManager;
using test::XWindowId;

constexpr std::uint32_t kInactiveTitle = 0x808080;

// The record's vertical place counts from the bottom of a screen this high.
int RecordTop(int top, int screenHeight) { return top - (screenHeight - test::kScreenHeight); }

class ScreenShrinks : public ::testing::TestWithParam<WindowManager> {};

TEST_P(ScreenShrinks, TheFrameStartsFromWhereTheManagerPutIt) {
  auto server = test::XServer::Nested(GetParam(), {"-resizeable", "-screen", "1600x1200"});
  ASSERT_TRUE(server->ok()) << server->error();
  test::DesktopRun run(server->display(), "screen-change-e2e");
  ASSERT_TRUE(run.ok());
  Place at{1100, 650, 341, 384, true};
  XWindowId main = run.start(test::ProfileWithFrame(at.x, RecordTop(at.y, 1200), at.width, at.height));
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(run.placedAt(main, at)) << Describe(run.view().place(main));
  ASSERT_TRUE(run.titleShowsAt(at.x + 40, at.y + 14));

  ASSERT_EQ(std::system(("DISPLAY=" + server->display() + " xrandr -s 800x600 >/dev/null 2>&1").c_str()), 0);
  ASSERT_TRUE(test::WaitLong([&] { return test::QueryScreenSize(server->display()).width == 800; }));
  // On the screen, drawn there, and settled: the manager may pass through
  // other places first, so the place must hold for a run of looks.
  Place seen, last;
  int looksAlike = 0;
  EXPECT_TRUE(test::WaitLong([&] {
    seen = run.view().place(main);
    bool shown = seen.x >= 0 && seen.y >= 0 && seen.x + seen.width <= 800 && seen.y + seen.height <= 600 &&
                 run.pel(seen.x + 40, seen.y + 14) == test::kTitleBlue;
    looksAlike = shown && seen == last ? looksAlike + 1 : 0;
    last = seen;
    return looksAlike >= 10;
  })) << "the manager brings it onto the screen: " << Describe(seen);

  // A drag of the face moves it from there (up and left: the screen ends just below it).
  int gx = seen.x + seen.width / 2, gy = seen.y + seen.height - 60;
  test::Drag(server->display(), {{gx, gy}, {gx - 5, gy - 5}, {gx - 10, gy - 10}},
             [&] { return Describe(run.view().place(main)); });
  Place dragged{seen.x - 10, seen.y - 10, seen.width, seen.height, true};
  EXPECT_TRUE(run.placedAt(main, dragged)) << "dragged from where it was seen: " << Describe(run.view().place(main));
  test::Screenshot(server->display(), std::string("screen-shrunk-") + test::WindowManagerTitle(GetParam()) + ".png");

  // The place saved is the one on the screen.
  ASSERT_TRUE(run.closeAndWait(main));
  auto saved = test::SavedFrame(run.ini());
  ASSERT_TRUE(saved.has_value());
  Place place = *saved;
  place.y += 600 - test::kScreenHeight;
  EXPECT_EQ(place, dragged) << Describe(place);
}

// A manager of the test's own making puts the clock into a frame and moves
// the frame, telling the clock nothing (no synthetic ConfigureNotify): the
// place saved is where the frame took it.
class SilentManager : public ::testing::Test {
 protected:
  static constexpr int kBorder = 4, kTitle = 20;
  const Place at{100, 80, 341, 384, true};
  const Place moved{300, 200, 341, 384, true};

  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << server_.error();
    run_ = std::make_unique<test::DesktopRun>(server_.display(), "silent-frame-e2e");
    ASSERT_TRUE(run_->ok());
    main_ = run_->start(test::ProfileWithFrame(at.x, at.y, at.width, at.height));
    ASSERT_NE(main_, 0u);
    ASSERT_TRUE(run_->placedAt(main_, at)) << Describe(run_->view().place(main_));
    d_ = XOpenDisplay(server_.display().c_str());
    ASSERT_NE(d_, nullptr);
  }
  void TearDown() override {
    if (d_) XCloseDisplay(d_);
  }
  // The clock put into a frame of the test's, where it was; mapped, not yet synced.
  void frameTheClock() {
    frame_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), at.x - kBorder, at.y - kTitle, at.width + 2 * kBorder,
                                 at.height + kTitle + kBorder, 0, 0, 0);
    XReparentWindow(d_, main_, frame_, kBorder, kTitle);
    XMapWindow(d_, frame_);
  }
  void moveTheFrame() { XMoveWindow(d_, frame_, moved.x - kBorder, moved.y - kTitle); }
  void expectSavedWhereMoved() {
    ASSERT_TRUE(run_->closeAndWait(main_));
    auto saved = test::SavedFrame(run_->ini());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, moved) << Describe(*saved);
  }

  test::XServer server_;
  std::unique_ptr<test::DesktopRun> run_;
  XWindowId main_ = 0;
  Display* d_ = nullptr;
  ::Window frame_ = 0;
};

TEST_F(SilentManager, AFrameMovedWithoutAWordMovesTheSavedPlace) {
  ASSERT_TRUE(run_->titleShowsAt(at.x + 40, at.y + 14));
  frameTheClock();
  XSync(d_, False);
  EXPECT_TRUE(run_->placedAt(main_, at)) << "in the frame, where it was: " << Describe(run_->view().place(main_));
  // Reparenting unmaps and maps it again: the focus may be gone, the title
  // then inactive.
  auto titleDrawnAt = [&](const Place& p) {
    return test::WaitLong([&] {
      std::uint32_t pel = run_->pel(p.x + 40, p.y + 14);
      return pel == test::kTitleBlue || pel == kInactiveTitle;
    });
  };
  EXPECT_TRUE(titleDrawnAt(at));
  moveTheFrame();
  XSync(d_, False);
  EXPECT_TRUE(run_->placedAt(main_, moved)) << Describe(run_->view().place(main_));
  EXPECT_TRUE(titleDrawnAt(moved)) << "drawn there";
  expectSavedWhereMoved();
}

// The frame moved at once, before the clock has heard of it: the move
// comes before the clock can watch the frame.
TEST_F(SilentManager, AFrameMovedAtOnceAfterTheReparentMovesTheSavedPlace) {
  frameTheClock();
  moveTheFrame();
  XSync(d_, False);
  EXPECT_TRUE(run_->placedAt(main_, moved)) << Describe(run_->view().place(main_));
  expectSavedWhereMoved();
}

INSTANTIATE_TEST_SUITE_P(Managers, ScreenShrinks, ::testing::Values(WindowManager::Openbox, WindowManager::Icewm),
                         [](const auto& info) { return std::string(test::WindowManagerTitle(info.param)); });

}  // namespace
}  // namespace tavro
