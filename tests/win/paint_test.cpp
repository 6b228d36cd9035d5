// Update regions, where windows draw (the draw target the graphics engine
// uses) and what reaches the screen (only the damage, once per message).
#include "platform/win/win_internal.h"
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

// Checks the path from an invalid area to the screen: how update regions grow and shrink, which
// part of the native image a window may draw in, and when damage is presented. The setup registers
// a second class with CS_SIZEREDRAW that shares the logging window procedure, so the two ways of
// resizing can be compared. Most tests drain first, because a new visible window still has its
// whole area to paint and that would hide the region under test.
class Paint : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "Redraw", LoggerProc, CS_SIZEREDRAW, 0));
  }
  // The bounding box of the update region in window coordinates. y grows upwards, so yBottom is
  // the smaller value and comes second. r starts at zero, so the result is empty even if the query
  // writes nothing.
  Rect updateOf(HWND hwnd) {
    RECTL r{};
    WinQueryUpdateRect(hwnd, &r);
    return {static_cast<int>(r.xLeft), static_cast<int>(r.yBottom), static_cast<int>(r.xRight),
            static_cast<int>(r.yTop)};
  }
};

TEST_F(Paint, ChildrenDrawIntoTheirTopLevelWindowsImageClippedToWhatIsVisible) {
  HWND top = logger(HWND_DESKTOP, 100, 100, 200, 100);
  HWND child = logger(top, 150, 20, 100, 50);  // sticks out on the right
  win::DrawTarget t;
  ASSERT_TRUE(win::QueryDrawTarget(child, t));
  EXPECT_EQ(t.native, win::NativeOf(top));
  EXPECT_EQ(t.origin, (Point{150, 20}));
  EXPECT_EQ(t.size, (Size{100, 50}));
  // The child starts at 150 in a parent 200 wide, so only 50 of its 100 columns show. The clip is
  // in the child's own coordinates while size stays the full one.
  EXPECT_EQ(t.clip.bounds(), (Rect{0, 0, 50, 50}));
  EXPECT_EQ(t.buffer.width, 200);

  // While painting, only the update region may be drawn.
  drain();
  RECTL part{0, 0, 10, 10};
  WinInvalidateRect(child, &part, FALSE);
  RECTL painting;
  HPS hps = WinBeginPaint(child, 0, &painting);
  ASSERT_NE(hps, 0u);
  EXPECT_EQ(painting.xRight, 10);
  ASSERT_TRUE(win::QueryDrawTarget(child, t));
  EXPECT_EQ(t.clip.bounds(), (Rect{0, 0, 10, 10}));
  WinEndPaint(hps);
  EXPECT_TRUE(updateOf(child).empty()) << "painting validated it";

  // Nowhere to draw: hidden, detached, no pels.
  WinShowWindow(child, FALSE);
  EXPECT_FALSE(win::QueryDrawTarget(child, t));
  WinShowWindow(child, TRUE);
  WinSetParent(child, HWND_OBJECT, FALSE);
  EXPECT_FALSE(win::QueryDrawTarget(child, t));
  HWND empty = logger(top, 0, 0, 0, 0);
  EXPECT_FALSE(win::QueryDrawTarget(empty, t));
}

TEST_F(Paint, OnlyTheDamageIsPresentedAfterTheMessageThatDrewIt) {
  HWND top = logger(HWND_DESKTOP, 0, 0, 200, 100);
  drain();
  dev().keepPresented();
  // Taking the list also empties it, which discards whatever came before the timer.
  dev().takePresented();
  handle(top, [&](HWND hwnd, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_TIMER;
    if (handled) win::AddDamage(win::NativeOf(hwnd), Rect{10, 10, 20, 30});
    return 0;
  });
  WinStartTimer(hab, top, 1, 1000);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_TRUE(dev().takePresented().empty()) << "nothing drawn yet";
  WinDispatchMsg(hab, &q);
  auto presented = dev().takePresented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].second, (Rect{10, 10, 20, 30}));
  // Half the timer's period, so no second tick can add damage.
  runFor(500);  // idle: nothing more reaches the screen
  EXPECT_TRUE(dev().takePresented().empty());
}

TEST_F(Paint, SizeRedrawInvalidatesTheWholeWindowOtherwiseOnlyWhatIsNew) {
  HWND top = logger(HWND_DESKTOP, 0, 0, 400, 400);
  HWND plain = logger(top, 0, 0, 100, 100);
  HWND redraw = WinCreateWindow(top, "Redraw", "", WS_VISIBLE, 200, 0, 100, 100, 0, HWND_TOP, 0, 0, 0);
  drain();
  // Without SWP_MOVE the two zeros for the position are ignored.
  WinSetWindowPos(plain, 0, 0, 0, 150, 100, SWP_SIZE);
  WinSetWindowPos(redraw, 0, 0, 0, 150, 100, SWP_SIZE);
  EXPECT_EQ(updateOf(plain), (Rect{100, 0, 150, 100}));
  EXPECT_EQ(updateOf(redraw), (Rect{0, 0, 150, 100}));
  // Shrinking leaves nothing new to paint in the window without size redraw.
  drain();
  WinSetWindowPos(plain, 0, 0, 0, 50, 100, SWP_SIZE);
  WinSetWindowPos(redraw, 0, 0, 0, 50, 100, SWP_SIZE);
  EXPECT_TRUE(updateOf(plain).empty());
  EXPECT_EQ(updateOf(redraw), (Rect{0, 0, 50, 100}));
  // The plain child gave up 50..150 and the one at 200 gave up 250..350; the box around both
  // strips is 50..350.
  EXPECT_EQ(updateOf(top), (Rect{50, 0, 350, 100})) << "the parent repaints what the children uncovered";
}

TEST_F(Paint, ValidatingTakesPartsAwayAndInvisibleWindowsCollectNothing) {
  HWND top = logger(HWND_DESKTOP, 0, 0, 100, 100);
  drain();
  WinInvalidateRect(top, nullptr, FALSE);
  RECTL keep{0, 0, 100, 50};
  WinValidateRect(top, &keep, FALSE);
  // Taking the lower half, 0..50, out of the full square leaves 50..100.
  EXPECT_EQ(updateOf(top), (Rect{0, 50, 100, 100}));
  WinValidateRect(top, nullptr, FALSE);
  EXPECT_FALSE(WinQueryUpdateRect(top, nullptr));
  // The last argument replaces the default style, so this window is created without WS_VISIBLE.
  HWND hidden = logger(HWND_DESKTOP, 0, 0, 100, 100, 0);
  WinInvalidateRect(hidden, nullptr, TRUE);
  EXPECT_FALSE(WinQueryUpdateRect(hidden, nullptr));
  WinShowWindow(hidden, TRUE);
  EXPECT_TRUE(WinQueryUpdateRect(hidden, nullptr)) << "showing a window asks for its paint";
}

TEST_F(Paint, UpdateWindowPaintsAtOnce) {
  HWND top = logger(HWND_DESKTOP, 0, 0, 100, 100);
  HWND child = logger(top, 0, 0, 50, 50);
  drain();
  WinInvalidateRect(top, nullptr, TRUE);
  log().clear();
  ASSERT_TRUE(WinUpdateWindow(top));
  // The paints arrive as sent messages, the parent before its child, and the drain below finds
  // nothing left to do.
  EXPECT_TRUE(Matches(log().seen(), {{WM_PAINT, kSent, 0, 0, top}, {WM_PAINT, kSent, 0, 0, child}}));
  EXPECT_EQ(drain(), 0);
}

}  // namespace
}  // namespace tavro::wintest
