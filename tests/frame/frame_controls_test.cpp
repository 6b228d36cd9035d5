// The frame controls by pointer and keyboard: the title bar moves the frame
// and maximizes it on a double click, the sizing border sizes it from every
// edge and corner, the minimize and maximize buttons act on release, the
// system menu's keys work, and each control shows its state.
#include <vector>

#include "frame_fixture.h"

namespace tavro::frametest {
namespace {

// Each test feeds emulated pointer and key input to a frame built afresh in SetUp, then reads back
// the frame's state, window rectangles and painted pels. Positions have their origin at the lower
// left, so y grows upwards, and a rectangle lists left, bottom, right, top. Input sent straight to
// dev() needs a drain() before the result is checked. Within a test the steps build on each other:
// the frame's place and state left by one step are where the next begins.
class FrameControls : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    makeFrame();
  }
  // The pels of a control (frame coordinates), to compare pictures.
  std::vector<std::uint32_t> picture(HWND hwnd) const {
    // Looked up on each call, so the picture follows the control when the frame moves. The right
    // and top edges are exclusive; a control drawn alike gives an equal vector wherever it stands.
    Rect r = rectOf(hwnd);
    std::vector<std::uint32_t> pels;
    for (int y = r.yBottom; y < r.yTop; ++y)
      for (int x = r.xLeft; x < r.xRight; ++x) pels.push_back(pel(x, y));
    return pels;
  }
  // The width of the side border; the tests take it for the top and bottom borders too.
  int sizeBorder() const { return WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER); }
};

TEST_F(FrameControls, TheTitleBarShowsTheTitleInWhiteOnBlueWhenActiveAndOnGreyWhenNot) {
  Rect bar = rectOf(control(FID_TITLEBAR));
  // Counts the pels that differ from the background, taking each as part of the title. The scan
  // starts one row up because the bar's lowest row is the dark line, which would otherwise count
  // as text across the whole width.
  auto textPels = [&](LONG background) {
    int text = 0;
    for (int x = bar.xLeft; x < bar.xRight; ++x)
      for (int y = bar.yBottom + 1; y < bar.yTop; ++y)
        if (pel(x, y) != rgbOf(background)) {
          ++text;
          EXPECT_NEAR(x, (bar.xLeft + bar.xRight) / 2, 30) << "the title is centred";
        }
    return text;
  };
  EXPECT_EQ(rgbOf(SYSCLR_ACTIVETITLE), 0x000080u) << "dark blue";
  EXPECT_EQ(rgbOf(SYSCLR_ACTIVETITLETEXT), 0xFFFFFFu);
  EXPECT_EQ(pel(bar.xLeft + 2, bar.yBottom + 10), rgbOf(SYSCLR_ACTIVETITLE));
  EXPECT_EQ(pel(bar.xLeft + 2, bar.yBottom), rgbOf(SYSCLR_WINDOWFRAME)) << "a dark line under the row";
  EXPECT_GT(textPels(SYSCLR_ACTIVETITLE), 30);
  dump("frame_active.png");

  // A second window on the desktop, made active only to take the activation away from the frame.
  HWND other = logger(HWND_DESKTOP, 600, 300, 50, 50, WS_VISIBLE);
  WinSetActiveWindow(HWND_DESKTOP, other);
  drain();
  EXPECT_EQ(pel(bar.xLeft + 2, bar.yBottom + 10), rgbOf(SYSCLR_INACTIVETITLE));
  EXPECT_NE(rgbOf(SYSCLR_INACTIVETITLE), rgbOf(SYSCLR_ACTIVETITLE));
  EXPECT_EQ(rgbOf(SYSCLR_INACTIVETITLETEXT), 0xFFFFFFu);
  EXPECT_GT(textPels(SYSCLR_INACTIVETITLE), 30);

  // A click on the inactive frame's title activates it again.
  click(middleOf(control(FID_TITLEBAR)));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), frame);
  EXPECT_EQ(pel(bar.xLeft + 2, bar.yBottom + 10), rgbOf(SYSCLR_ACTIVETITLE));
}

TEST_F(FrameControls, DraggingTheTitleBarMovesTheFrameAndADoubleClickMaximizesAndRestores) {
  Point grip = middleOf(control(FID_TITLEBAR));
  // A negative dy moves the frame down the screen.
  drag(grip, {grip.x + 50, grip.y - 30});
  EXPECT_EQ(rectOf(frame), kFrameRect.offset(50, -30));
  pause();

  doubleClick(middleOf(control(FID_TITLEBAR)));
  Size screen = dev().screenSize();
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE);
  EXPECT_EQ(rectOf(frame), (Rect{0, 0, screen.cx, screen.cy}));
  pause();

  // Maximized, the frame stays where it is when the title is dragged.
  grip = middleOf(control(FID_TITLEBAR));
  drag(grip, {grip.x - 40, grip.y - 40});
  EXPECT_EQ(rectOf(frame), (Rect{0, 0, screen.cx, screen.cy}));
  pause();

  doubleClick(middleOf(control(FID_TITLEBAR)));
  EXPECT_EQ(stateOf(frame), 0);
  EXPECT_EQ(rectOf(frame), kFrameRect.offset(50, -30)) << "back where it was";
}

TEST_F(FrameControls, TheSizingBorderSizesFromEveryEdgeAndCorner) {
  // Pressed on the border (frame coordinates) and dragged by (dx, dy).
  struct Case {
    const char* zone;
    Point press;
    int dx, dy;
    // Edges, not a size. For "lower right" the drag by (10, -10) takes the right edge from 400 to
    // 410 and the bottom from 100 to 90; for "left" only dx counts, 100 - 20 = 80, and the 7 is
    // ignored. A corner reaches some way along both its sides, as the presses at {290, 199} and
    // {0, 20} show. The last case asks for a width of 300 - 290 = 10 and is held at 68.
    Rect expected;
  } cases[] = {
      {"left", {1, 100}, -20, 7, {80, 100, 400, 300}},
      {"right", {298, 100}, 20, 7, {100, 100, 420, 300}},
      {"bottom", {150, 1}, 7, -20, {100, 80, 400, 300}},
      {"top", {150, 198}, 7, 20, {100, 100, 400, 320}},
      {"lower left", {1, 1}, -10, -10, {90, 90, 400, 300}},
      {"lower right", {298, 2}, 10, -10, {100, 90, 410, 300}},
      {"upper left", {2, 198}, -10, 10, {90, 100, 400, 310}},
      {"upper right", {298, 198}, 10, 10, {100, 100, 410, 310}},
      {"upper right, along the top", {290, 199}, 10, 10, {100, 100, 410, 310}},
      {"lower left, up the side", {0, 20}, -10, -10, {90, 90, 400, 300}},
      {"right, smaller than the buttons allow", {298, 100}, -290, 0, {100, 100, 168, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Every case starts from the same {100, 100, 400, 300}, since the one before left the frame
    // resized. The call takes a width and height, 300 by 200.
    WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_MOVE | SWP_SIZE);
    drain();
    pause();
    Point from = at(c.press.x, c.press.y);
    drag(from, {from.x + c.dx, from.y + c.dy});
    EXPECT_EQ(rectOf(frame), c.expected);
  }
  // The client follows the frame's new size.
  int b = sizeBorder();
  int title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  // Relies on the last case of the table, which left the frame 68 wide and 200 high; a case added
  // after it changes these numbers.
  EXPECT_EQ(rectOf(client), (Rect{b, b, 68 - b, 200 - b - title}));
}

TEST_F(FrameControls, TheButtonsActOnReleaseOverThemAndMaximizeShowsRestoreWhenMaximized) {
  HWND minMax = control(FID_MINMAX);
  Rect r = rectOf(minMax);
  // The two buttons share one control, minimize in the left half and maximize in the right, so the
  // quarter points are their middles.
  Point minButton = at(r.xLeft + r.width() / 4, r.yBottom + r.height() / 2);
  Point maxButton = at(r.xLeft + 3 * r.width() / 4, r.yBottom + r.height() / 2);
  std::vector<std::uint32_t> normal = picture(minMax);

  // Pressed, the button sinks; let go elsewhere, nothing happens.
  dev().pressButton(1, maxButton);
  drain();
  EXPECT_NE(picture(minMax), normal) << "pressed";
  EXPECT_EQ(stateOf(frame), 0) << "a press alone does nothing";
  // The button is still held here: the picture must recover from the pointer leaving alone, before
  // the release.
  dev().movePointer(at(150, 100));
  drain();
  EXPECT_EQ(picture(minMax), normal) << "the pointer left the button";
  dev().releaseButton(1, at(150, 100));
  drain();
  EXPECT_EQ(stateOf(frame), 0);
  pause();

  click(maxButton);
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE);
  // Maximizing moved the control along with the frame, so its rectangle and the point to click are
  // worked out again.
  r = rectOf(minMax);
  maxButton = at(r.xLeft + 3 * r.width() / 4, r.yBottom + r.height() / 2);
  EXPECT_NE(picture(minMax), normal) << "the maximize button shows restore";
  dump("frame_maximized.png");
  pause();

  click(maxButton);
  EXPECT_EQ(stateOf(frame), 0);
  EXPECT_EQ(rectOf(frame), kFrameRect);
  EXPECT_EQ(picture(minMax), normal);
  pause();

  click(minButton);
  EXPECT_EQ(stateOf(frame), SWP_MINIMIZE);
  int icon = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  EXPECT_EQ(rectOf(frame).width(), icon);
  EXPECT_EQ(pel(icon / 2, icon / 2), 0xFFFFFFu) << "the client fills the icon";
}

TEST_F(FrameControls, TheSystemMenuKeysMinimizeMaximizeRestoreAndClose) {
  struct Step {
    // Only labels the step in a failure message; the key typed is the next field.
    USHORT vk;
    device::Key key;
    USHORT state;
  } steps[] = {
      {VK_F9, device::Key::F9, SWP_MINIMIZE}, {VK_F5, device::Key::F5, 0},
      {VK_F10, device::Key::F10, SWP_MAXIMIZE}, {VK_F9, device::Key::F9, SWP_MINIMIZE},
      {VK_F5, device::Key::F5, SWP_MAXIMIZE},  // back to the state it was minimized from
      {VK_F5, device::Key::F5, 0},
  };
  // The order matters: F5 gives 0 after a minimize from normal, but SWP_MAXIMIZE after a minimize
  // from maximized, and a second F5 then reaches 0.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.vk);
    key(s.key, 0, device::kAlt);
    EXPECT_EQ(stateOf(frame), s.state);
  }
  EXPECT_EQ(rectOf(frame), kFrameRect) << "each restore goes back to the normal place";

  // Static, as the window procedure below is a lambda without captures, which is what lets it
  // convert to a plain function pointer. The separate assignment clears the flag if the test runs
  // again in the same process.
  static bool closed;
  closed = false;
  static PFNWP before;
  // Watches for WM_CLOSE at the client and hands every message on to the former procedure.
  before = WinSubclassWindow(client, [](HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_CLOSE) closed = true;
    return before(hwnd, msg, mp1, mp2);
  });
  key(device::Key::F4, 0, device::kAlt);
  EXPECT_TRUE(closed) << "Alt+F4 closes the frame";
}

TEST_F(FrameControls, MoveAndSizeFromTheKeyboardFollowTheArrowsUntilEnterAndEscPutsTheFrameBack) {
  using device::Key;
  // Each arrow moves the frame by 8 pels: two to the right and one up give (16, 8).
  keys({{Key::F7, 0, device::kAlt}, {Key::Right}, {Key::Right}, {Key::Up}, {Key::Enter}});  // Move
  EXPECT_EQ(rectOf(frame), kFrameRect.offset(16, 8));

  // Size: the first arrow picks the edge, the next ones move it.
  keys({{Key::F8, 0, device::kAlt}, {Key::Left}, {Key::Left}, {Key::Left}, {Key::Enter}});
  Rect moved = kFrameRect.offset(16, 8);
  // Three Lefts move the edge by 16, not 24, because the first only picks it.
  EXPECT_EQ(rectOf(frame), (Rect{moved.xLeft - 16, moved.yBottom, moved.xRight, moved.yTop}));

  Rect before = rectOf(frame);
  Rect during;
  // Fed step by step so that the rectangle can be read while the sizing is still going on. The
  // first Down picks the bottom edge and the second lowers it by 8, which shows that the frame
  // itself follows the keys before Esc.
  feed({[](device::HeadlessDevice& d) { d.typeKey(Key::F8, 0, device::kAlt); },
        [](device::HeadlessDevice& d) { d.typeKey(Key::Down); },
        [](device::HeadlessDevice& d) { d.typeKey(Key::Down); },
        [&](device::HeadlessDevice& d) {
          during = rectOf(frame);
          d.typeKey(Key::Escape);
        }});
  EXPECT_EQ(during, (Rect{before.xLeft, before.yBottom - 8, before.xRight, before.yTop}));
  EXPECT_EQ(rectOf(frame), before) << "Esc puts it back";

  // A maximized frame is not sized.
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  Rect max = rectOf(frame);
  keys({{Key::F8, 0, device::kAlt}, {Key::Left}, {Key::Left}, {Key::Enter}});
  EXPECT_EQ(rectOf(frame), max);
}

TEST_F(FrameControls, DetachedControlsLeaveOnlyTheBorderAndWorkAgainWhenBack) {
  HWND controls[] = {control(FID_TITLEBAR), control(FID_SYSMENU), control(FID_MINMAX)};
  // Taken while the controls are attached; the detached frame is probed at the title's old place,
  // and the buttons are clicked at theirs later.
  Rect bar = rectOf(controls[0]);
  Rect minMax = rectOf(controls[2]);
  // Parked under the object window rather than destroyed, so the same handles can be put back
  // below.
  for (HWND c : controls) WinSetParent(c, HWND_OBJECT, FALSE);
  // Tells the frame which controls changed, so that it lays out its client anew.
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX), MPVOID);
  drain();
  dump("frame_detached.png");
  int b = sizeBorder();
  // The top is now 200 - b, with no title bar height taken off.
  EXPECT_EQ(rectOf(client), (Rect{b, b, 300 - b, 200 - b}));
  EXPECT_EQ(pel(150, bar.yBottom + 10), 0xFFFFFFu) << "the client where the title was";
  EXPECT_EQ(pel(150, 199), rgbOf(SYSCLR_WINDOWFRAME)) << "the border's outline";
  // The keys of the detached system menu need no control.
  key(device::Key::F10, 0, device::kAlt);
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE);
  key(device::Key::F5, 0, device::kAlt);
  EXPECT_EQ(stateOf(frame), 0);

  for (HWND c : controls) WinSetParent(c, frame, FALSE);
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX), MPVOID);
  // The controls came back with redraw set to FALSE, so the repaint is asked for before the
  // title's pels are checked.
  WinInvalidateRect(frame, nullptr, TRUE);
  drain();
  EXPECT_EQ(pel(bar.xLeft + 2, bar.yBottom + 10), rgbOf(SYSCLR_ACTIVETITLE));
  pause();
  click(at(minMax.xLeft + minMax.width() / 4, minMax.yBottom + minMax.height() / 2));
  EXPECT_EQ(stateOf(frame), SWP_MINIMIZE) << "the buttons work again";
}

}  // namespace
}  // namespace tavro::frametest
