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
TEST(SilentManager, AFrameMovedWithoutAWordMovesTheSavedPlace) {
  test::XServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  test::DesktopRun run(server.display(), "silent-frame-e2e");
  ASSERT_TRUE(run.ok());
  Place at{100, 80, 341, 384, true};
  XWindowId main = run.start(test::ProfileWithFrame(at.x, at.y, at.width, at.height));
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(run.placedAt(main, at)) << Describe(run.view().place(main));
  ASSERT_TRUE(run.titleShowsAt(at.x + 40, at.y + 14));

  Display* d = XOpenDisplay(server.display().c_str());
  ASSERT_NE(d, nullptr);
  constexpr int kBorder = 4, kTitle = 20;
  ::Window frame = XCreateSimpleWindow(d, DefaultRootWindow(d), at.x - kBorder, at.y - kTitle,
                                       at.width + 2 * kBorder, at.height + kTitle + kBorder, 0, 0, 0);
  XReparentWindow(d, main, frame, kBorder, kTitle);
  XMapWindow(d, frame);
  XSync(d, False);
  EXPECT_TRUE(run.placedAt(main, at)) << "in the frame, where it was: " << Describe(run.view().place(main));
  // Reparenting unmaps and maps it again: the focus may be gone, the title
  // then inactive.
  auto titleDrawnAt = [&](const Place& p) {
    return test::WaitLong([&] {
      std::uint32_t pel = run.pel(p.x + 40, p.y + 14);
      return pel == test::kTitleBlue || pel == kInactiveTitle;
    });
  };
  EXPECT_TRUE(titleDrawnAt(at));
  XMoveWindow(d, frame, 300 - kBorder, 200 - kTitle);
  XSync(d, False);
  Place moved{300, 200, at.width, at.height, true};
  EXPECT_TRUE(run.placedAt(main, moved)) << Describe(run.view().place(main));
  EXPECT_TRUE(titleDrawnAt(moved)) << "drawn there";

  ASSERT_TRUE(run.closeAndWait(main));
  XCloseDisplay(d);
  auto saved = test::SavedFrame(run.ini());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, moved) << Describe(*saved);
}

// The same manager moving its frame at once, before the clock has heard of
// the frame: the move comes before the clock can watch the frame.
TEST(SilentManager, AFrameMovedAtOnceAfterTheReparentMovesTheSavedPlace) {
  test::XServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  test::DesktopRun run(server.display(), "silent-frame-at-once-e2e");
  ASSERT_TRUE(run.ok());
  Place at{100, 80, 341, 384, true};
  XWindowId main = run.start(test::ProfileWithFrame(at.x, at.y, at.width, at.height));
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(run.placedAt(main, at)) << Describe(run.view().place(main));

  Display* d = XOpenDisplay(server.display().c_str());
  ASSERT_NE(d, nullptr);
  constexpr int kBorder = 4, kTitle = 20;
  ::Window frame = XCreateSimpleWindow(d, DefaultRootWindow(d), at.x - kBorder, at.y - kTitle,
                                       at.width + 2 * kBorder, at.height + kTitle + kBorder, 0, 0, 0);
  XReparentWindow(d, main, frame, kBorder, kTitle);
  XMapWindow(d, frame);
  XMoveWindow(d, frame, 300 - kBorder, 200 - kTitle);
  XSync(d, False);
  Place moved{300, 200, at.width, at.height, true};
  EXPECT_TRUE(run.placedAt(main, moved)) << Describe(run.view().place(main));

  ASSERT_TRUE(run.closeAndWait(main));
  XCloseDisplay(d);
  auto saved = test::SavedFrame(run.ini());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, moved) << Describe(*saved);
}

INSTANTIATE_TEST_SUITE_P(Managers, ScreenShrinks, ::testing::Values(WindowManager::Openbox, WindowManager::Icewm),
                         [](const auto& info) { return std::string(test::WindowManagerTitle(info.param)); });

}  // namespace
}  // namespace tavro
