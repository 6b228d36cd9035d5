// The standard frame: its creation, its layout with controls attached and
// detached, minimizing, maximizing and restoring, and the drag by
// WM_TRACKFRAME.
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

// Takes a standard frame through creation, layout, state changes, a drag, icon clicks and closing,
// and checks its geometry and the messages its client gets. Tests call makeFrame first, which
// fills the frame and client handles the rest works with. Sent messages and position calls have
// done their work when they return, while pointer input and posted messages need drain, runFor or
// a WinGetMsg loop before their effect can be checked. Tests that compare messages empty the log
// just before the step they are about.
constexpr ULONG kClockFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_ACCELTABLE;

class Frame : public WinTest {
 protected:
  // The flags are a by-value parameter because WinCreateStdWindow takes their address.
  void makeFrame(ULONG style = 0, ULONG flags = kClockFlags) {
    frame = WinCreateStdWindow(HWND_DESKTOP, style, &flags, "Logger", "Tavro", 0, 0, 1, &client);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(client, 0u);
  }
  // Turns origin and size into edges, relative to the parent: a frame at 100,100 of 300 by 200
  // gives 100,100,400,300. The client's rectangle is thus in frame coordinates.
  Rect rectOf(HWND hwnd) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy);
  }
  // Masks out the other position flags, so 0 means the normal, restored state.
  USHORT stateOf(HWND hwnd) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE);
  }
  HWND frame = 0;
  HWND client = 0;
};

TEST_F(Frame, TheClientIsCreatedInsideTheCallAndTheFrameIsInvisibleUnlessAsked) {
  HWND frameSeenInCreate = 0;
  // The client has no handle yet, so the handler is set for the next window; WM_CREATE comes
  // before WinCreateStdWindow returns.
  handleNext([&](HWND hwnd, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = false;
    if (msg == WM_CREATE) frameSeenInCreate = WinQueryWindow(hwnd, QW_PARENT, FALSE);
    return 0;
  });
  makeFrame();
  EXPECT_NE(frameSeenInCreate, 0u);
  // The parent seen during WM_CREATE is the handle returned later, so the frame exists before its
  // client.
  EXPECT_EQ(frameSeenInCreate, frame);
  EXPECT_EQ(WinQueryWindowUShort(client, QWS_ID), FID_CLIENT);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  EXPECT_NE(WinWindowFromID(frame, FID_TITLEBAR), 0u);
  EXPECT_NE(WinWindowFromID(frame, FID_SYSMENU), 0u);
  EXPECT_NE(WinWindowFromID(frame, FID_MINMAX), 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_MENU), 0u) << "no FCF_MENU";
  EXPECT_FALSE(WinIsWindowVisible(frame));
  char title[16];
  WinQueryWindowText(frame, sizeof title, title);
  EXPECT_STREQ(title, "Tavro");
  EXPECT_TRUE(Matches(log().of(client), {{WM_CREATE, kSent}}));

  HWND visible = 0, visibleClient = 0;
  ULONG flags = FCF_TITLEBAR | FCF_SHELLPOSITION;
  visible = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Logger", "Two", 0, 0, 0, &visibleClient);
  EXPECT_TRUE(WinIsWindowVisible(visible));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), visible);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), visibleClient) << "activating a frame focuses its client";
}

TEST_F(Frame, TheLayoutGivesTheClientWhatTheAttachedControlsLeave) {
  makeFrame();
  WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  int b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  int title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  // The border is taken off all four sides and the title bar off the top. With a border of 4 and a
  // title bar of 20 that is 4,4,296,176.
  EXPECT_EQ(rectOf(client), (Rect{b, b, 300 - b, 200 - b - title}));
  Rect sys = rectOf(WinWindowFromID(frame, FID_SYSMENU));
  Rect bar = rectOf(WinWindowFromID(frame, FID_TITLEBAR));
  Rect minmax = rectOf(WinWindowFromID(frame, FID_MINMAX));
  // The three controls tile the row between the borders with neither gap nor overlap.
  EXPECT_EQ(sys.xLeft, b);
  EXPECT_EQ(sys.xRight, bar.xLeft);
  EXPECT_EQ(bar.xRight, minmax.xLeft);
  EXPECT_EQ(minmax.xRight, 300 - b);
  EXPECT_EQ(bar.yTop, 200 - b);
  EXPECT_EQ(bar.yBottom, 200 - b - title);

  // Detached controls take no room: the client grows and hears of it.
  HWND controls[] = {WinWindowFromID(frame, FID_TITLEBAR), WinWindowFromID(frame, FID_SYSMENU),
                     WinWindowFromID(frame, FID_MINMAX)};
  // Changing the parent does not lay the frame out again; the client keeps its size until
  // WM_UPDATEFRAME below.
  for (HWND c : controls) ASSERT_TRUE(WinSetParent(c, HWND_OBJECT, FALSE));
  log().clear();
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINMAX), MPVOID);
  int inner = 200 - 2 * b;
  // WM_SIZE carries the old size, then the new one, width in the low word. With a border of 4 and
  // a title bar of 20 the client goes from 292 by 172 to 292 by 192.
  EXPECT_TRUE(Matches(log().of(client),
                      {{WM_SIZE, kSent | kParams, MAKEULONG(300 - 2 * b, inner - title), MAKEULONG(300 - 2 * b, inner)}}));
  EXPECT_EQ(rectOf(client), (Rect{b, b, 300 - b, 200 - b}));
  for (HWND c : controls) EXPECT_TRUE(WinIsWindow(hab, c)) << "detached controls live on";

  // And back.
  for (HWND c : controls) ASSERT_TRUE(WinSetParent(c, frame, FALSE));
  log().clear();
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINMAX), MPVOID);
  EXPECT_TRUE(Matches(log().of(client), {{WM_SIZE, kSent}}));
  EXPECT_EQ(rectOf(client), (Rect{b, b, 300 - b, 200 - b - title}));
}

TEST_F(Frame, MinimizeMaximizeAndRestoreReportTheirStateAndKeepTheRestoreRectangle) {
  makeFrame();
  WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  // 0xFFFF is no state the mask can give, so a step in which the client gets no WM_SIZE fails the
  // comparison. It is set again before each step.
  USHORT stateDuringClientSize = 0xFFFF;
  handle(client, [&](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = false;
    if (msg == WM_SIZE) stateDuringClientSize = stateOf(frame);
    return 0;
  });
  int icon = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // The steps build on each other, so their order matters. The fourth puts the icon at 500,40, and
  // the last expects it there again without giving a position. After minimizing from maximized,
  // two restores are needed to get back to 100,100,400,300.
  struct Step {
    USHORT fs;
    SHORT x, y;
    USHORT state;
    Rect rect;
  } steps[] = {
      {SWP_MINIMIZE, 0, 0, SWP_MINIMIZE, Rect::fromOriginSize(0, 0, icon, icon)},
      {SWP_RESTORE, 0, 0, 0, Rect{100, 100, 400, 300}},
      {SWP_MAXIMIZE, 0, 0, SWP_MAXIMIZE, Rect{0, 0, static_cast<int>(cxScreen), static_cast<int>(cyScreen)}},
      {SWP_MINIMIZE | SWP_MOVE, 500, 40, SWP_MINIMIZE, Rect::fromOriginSize(500, 40, icon, icon)},
      // Minimized from maximized: back to maximized, then to the normal place.
      {SWP_RESTORE, 0, 0, SWP_MAXIMIZE, Rect{0, 0, static_cast<int>(cxScreen), static_cast<int>(cyScreen)}},
      {SWP_RESTORE, 0, 0, 0, Rect{100, 100, 400, 300}},
      {SWP_MINIMIZE, 0, 0, SWP_MINIMIZE, Rect::fromOriginSize(500, 40, icon, icon)},  // where it was last
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "fs=" << std::hex << s.fs);
    log().clear();
    stateDuringClientSize = 0xFFFF;
    // The size is never used, as no step has SWP_SIZE, and x and y count only in the step with
    // SWP_MOVE.
    ASSERT_TRUE(WinSetWindowPos(frame, 0, s.x, s.y, 0, 0, s.fs));
    EXPECT_EQ(stateOf(frame), s.state);
    EXPECT_EQ(rectOf(frame), s.rect);
    EXPECT_EQ(stateDuringClientSize, s.state) << "the client's WM_SIZE already sees the new state";
    if (s.state == SWP_MINIMIZE) {
      EXPECT_EQ(rectOf(client), (Rect{0, 0, icon, icon})) << "the client fills the icon";
      EXPECT_TRUE(rectOf(WinWindowFromID(frame, FID_TITLEBAR)).empty());
    }
  }
}

TEST_F(Frame, ARestoredRecordWithTheMinimizeFlagComesBackMinimizedAtItsPlace) {
  makeFrame();
  // This sets the normal place, 80,240 to 293,480, while the frame is still hidden.
  WinSetWindowPos(frame, 0, 80, 240, 213, 240, SWP_SIZE | SWP_MOVE | SWP_ACTIVATE);
  // The fields run flags, cy, cx, y, x, so the icon goes to x 20, y 30. Size and place in a record
  // with SWP_MINIMIZE belong to the icon and must not replace the normal rectangle, which the
  // restore below checks.
  SWP swp{SWP_MINIMIZE | SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE, 64, 64, 30, 20, HWND_TOP, frame};
  ASSERT_TRUE(WinSetMultWindowPos(hab, &swp, 1));
  EXPECT_EQ(stateOf(frame), SWP_MINIMIZE);
  EXPECT_EQ(rectOf(frame).xLeft, 20);
  EXPECT_EQ(rectOf(frame).yBottom, 30);
  EXPECT_TRUE(WinIsWindowVisible(frame));
  ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE));
  EXPECT_EQ(rectOf(frame), (Rect{80, 240, 293, 480})) << "restores to where it was before";
}

TEST_F(Frame, TrackFrameMovesTheFrameWithThePointerUntilTheButtonIsReleased) {
  makeFrame();
  WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  drain();
  bool tracking = false;
  int ticksWhileTracking = 0;
  handle(client, [&](HWND, USHORT msg, MPARAM, MPARAM mp2, bool& handled) -> MRESULT {
    handled = true;
    if (msg == WM_BUTTON1DOWN) {
      tracking = true;
      // The send returns only when the drag is over, so messages arriving meanwhile reach this
      // same handler nested inside it. The flag is therefore true for exactly the length of the
      // drag.
      MRESULT r = WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(SHORT1FROMMP(mp2) | TF_MOVE), MPVOID);
      tracking = false;
      return r;
    }
    if (msg == WM_TIMER && tracking) ++ticksWhileTracking;
    handled = false;
    return 0;
  });
  WinStartTimer(hab, client, 1, 1000);
  int step = 0;
  // Plays one step of the drag per call, in desktop coordinates. The press at 200,150 lies in the
  // client, whose handler starts the tracking.
  dev().setIdleHook([&](device::HeadlessDevice& d) {
    switch (step++) {
      case 0: d.pressButton(1, {200, 150}); return true;
      case 1: d.movePointer({230, 170}); return true;
      case 2: d.advance(1500); return true;  // the clock keeps ticking during the drag
      case 3: d.movePointer({250, 190}); return true;
      case 4: d.releaseButton(1, {260, 195}); return true;
      default: return false;
    }
  });
  runFor(3000);
  // The hook refers to a local variable of this test, so it is taken off before that goes out of
  // scope.
  dev().setIdleHook(nullptr);
  // From press to release the pointer goes 60 right and 45 up, which takes 100,100 to 160,145; the
  // size stays 300 by 200.
  EXPECT_EQ(rectOf(frame), (Rect{160, 145, 460, 345}));
  EXPECT_EQ(dev().state(dev().windows()[0])->rect, (Rect{160, 145, 460, 345})) << "the native window follows";
  // The 1500 that pass in the middle of the drag exceed the timer's 1000, so at least one tick
  // must fall within it.
  EXPECT_GE(ticksWhileTracking, 1);
  // Tracking must give the capture back, or later pointer input would keep going to the frame.
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
  EXPECT_FALSE(tracking);
}

TEST_F(Frame, ADoubleClickOnTheIconRestoresTheFrame) {
  makeFrame();
  WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  // With no position given, a first minimize puts the icon at 0,0, so the clicks below land on it.
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  drain();
  log().clear();
  dev().click(1, {10, 10});
  // One pel of movement between the clicks still makes a double click.
  dev().click(1, {11, 10});
  drain();
  EXPECT_EQ(stateOf(frame), 0);
  EXPECT_EQ(rectOf(frame), (Rect{100, 100, 400, 300}));
  EXPECT_TRUE(log().only({WM_BUTTON1DOWN, WM_BUTTON1DBLCLK}).empty()) << "the icon's clicks are the frame's";
}

TEST_F(Frame, CommandsGoToTheClientAndCloseEndsThroughTheClient) {
  makeFrame();
  log().clear();
  // Both commands are ones the frame has no use for itself, so it passes them on by sending, and
  // the parameters of WM_COMMAND arrive unchanged.
  WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(17), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(0x1234), MPVOID);
  EXPECT_TRUE(Matches(log().of(client), {{WM_COMMAND, kSent | kParams, 17, MAKEULONG(CMDSRC_ACCELERATOR, 0)},
                                         {WM_SYSCOMMAND, kSent}}));
  log().clear();
  // SC_CLOSE is not passed on as it is: the client gets WM_SAVEAPPLICATION and WM_CLOSE instead,
  // posted, so nothing is seen until the loop below runs.
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPVOID);
  QMSG q;
  std::vector<USHORT> loop;
  while (WinGetMsg(hab, &q, 0, 0, 0)) {
    loop.push_back(q.msg);
    WinDispatchMsg(hab, &q);
    // Fails at the twentieth message rather than looping on if WM_QUIT does not come.
    ASSERT_LT(loop.size(), 20u);
  }
  EXPECT_TRUE(Matches(log().of(client), {{WM_SAVEAPPLICATION, kPosted}, {WM_CLOSE, kPosted}}));
}

}  // namespace
}  // namespace tavro::wintest
