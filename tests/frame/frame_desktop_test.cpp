// The frame on a desktop of its own: a maximize, minimize or restore that
// the desktop (a window manager) made is the frame's own state, maximize
// fills the monitor that holds most of the frame, and a frame that a change
// of monitors left on none moves onto the primary; the desktop window
// holds every monitor.
#include <vector>

#include "frame_fixture.h"

namespace tavro::frametest {
namespace {

constexpr Rect kPrimary{0, 0, 1024, 768};
constexpr Rect kRight{1024, 0, 2048, 768};
constexpr Rect kBelow{0, -600, 800, 0};

class FrameOnDesktop : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    makeFrame();
  }
  device::NativeId native() {
    for (device::NativeId id : dev().windows())
      if (dev().state(id)->visible && dev().state(id)->kind == device::WindowKind::Normal) return id;
    return 0;
  }
  // What the desktop says it did with the frame's window.
  void desktopState(device::WindowState state, const Rect& now, const Rect& normal = {}) {
    device::Event e;
    e.kind = device::EventKind::StateChanged;
    e.window = native();
    e.state = state;
    e.rect = now;
    e.normalRect = normal;
    dev().postEvent(e);
    drain();
  }
  void place(const Rect& r) {
    WinSetWindowPos(frame, 0, static_cast<SHORT>(r.xLeft), static_cast<SHORT>(r.yBottom),
                    static_cast<SHORT>(r.width()), static_cast<SHORT>(r.height()), SWP_MOVE | SWP_SIZE);
    drain();
  }
  Point maximizeButton() {
    Rect minmax = rectOf(control(FID_MINMAX));
    return at(minmax.xRight - minmax.height() / 2, minmax.yBottom + minmax.height() / 2);
  }
};

TEST_F(FrameOnDesktop, TheDesktopsMaximizeIsTheFramesOwn) {
  const Rect workArea{0, 30, 1024, 768};  // less a panel
  // The desktop moved the window there first, and then said it maximized it.
  dev().setWindowRect(native(), workArea);
  desktopState(device::WindowState::Maximized, workArea, kFrameRect);
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE);
  EXPECT_EQ(rectOf(frame), workArea) << "where the desktop holds it";
  EXPECT_EQ(dev().state(native())->rect, workArea) << "and left there";

  // Its own maximize button now restores, to the place from before.
  click(maximizeButton());
  EXPECT_EQ(stateOf(frame), 0);
  EXPECT_EQ(rectOf(frame), kFrameRect);

  // Maximized by the desktop and restored by it.
  desktopState(device::WindowState::Maximized, workArea, kFrameRect);
  ASSERT_EQ(stateOf(frame), SWP_MAXIMIZE);
  desktopState(device::WindowState::Normal, workArea);
  EXPECT_EQ(stateOf(frame), 0);
  EXPECT_EQ(rectOf(frame), kFrameRect);

  // Minimized by it from maximized, and back: maximized again.
  desktopState(device::WindowState::Maximized, workArea, kFrameRect);
  desktopState(device::WindowState::Minimized, workArea);
  EXPECT_EQ(stateOf(frame), SWP_MINIMIZE);
  desktopState(device::WindowState::Normal, workArea);
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE);
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
  drain();
  EXPECT_EQ(rectOf(frame), kFrameRect) << "the normal place was kept throughout";
}

TEST_F(FrameOnDesktop, MaximizeFillsTheMonitorHoldingMostOfTheFrame) {
  dev().setMonitors({kPrimary, kRight, kBelow});
  drain();
  struct Case {
    const char* what;
    Rect normal;
    Rect maximized;
  } cases[] = {
      {"on the primary", {100, 100, 500, 400}, kPrimary},
      {"across the seam, mostly right", {900, 100, 1400, 400}, kRight},
      {"across the seam, mostly left", {700, 100, 1100, 400}, kPrimary},
      {"on the monitor below the primary", {100, -500, 500, -100}, kBelow},
      {"on no monitor", {3000, 100, 3400, 400}, kPrimary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place(c.normal);
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    drain();
    EXPECT_EQ(rectOf(frame), c.maximized);
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
    drain();
    EXPECT_EQ(rectOf(frame), c.normal);
  }
}

TEST_F(FrameOnDesktop, AFrameLeftOnNoMonitorMovesOntoThePrimary) {
  dev().setMonitors({kPrimary, kRight});
  drain();
  const Rect onRight{1300, 200, 1700, 500};
  struct Case {
    const char* what;
    USHORT state;
    Rect normal;   // where it restores to afterwards
  } cases[] = {
      {"a normal frame", 0, {624, 200, 1024, 500}},
      {"a maximized one", SWP_MAXIMIZE, {624, 200, 1024, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dev().setMonitors({kPrimary, kRight});
    place(onRight);
    if (c.state) WinSetWindowPos(frame, 0, 0, 0, 0, 0, c.state);
    drain();
    dev().setMonitors({kPrimary});
    drain();
    EXPECT_EQ(stateOf(frame), c.state);
    if (c.state == SWP_MAXIMIZE) {
      EXPECT_EQ(rectOf(frame), kPrimary);
    }
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
    drain();
    EXPECT_EQ(rectOf(frame), c.normal) << "its size kept, moved by the least onto the primary";
  }
  // One still on a monitor stays where it is.
  dev().setMonitors({kPrimary, kRight});
  place(onRight);
  dev().setMonitors({kRight, kPrimary});
  drain();
  EXPECT_EQ(rectOf(frame), onRight);
}

// The desktop window holds every monitor: its rectangle, in its own (the
// desktop's) coordinates, reaches past the primary where monitors lie.
TEST_F(FrameOnDesktop, TheDesktopWindowHoldsEveryMonitor) {
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &r));
  EXPECT_EQ((Rect{r.xLeft, r.yBottom, r.xRight, r.yTop}), kPrimary) << "one monitor: the screen";
  dev().setMonitors({kPrimary, kRight, kBelow});
  drain();
  ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &r));
  EXPECT_EQ((Rect{r.xLeft, r.yBottom, r.xRight, r.yTop}), (Rect{0, -600, 2048, 768}));
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024) << "the screen is the primary";
}

}  // namespace
}  // namespace tavro::frametest
