// The message traffic later code leans on, as Wine-style tables: creation,
// WM_SIZE inside WinSetWindowPos, sent before posted before WM_PAINT, nested
// sends.
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

// Compares the recorded message traffic with tables of expected entries, in order. An entry gives
// the message and whether it was sent or posted; parameters count only with kParams, and an entry
// without a window accepts whichever one received it. Sent messages are in the log as soon as the
// call returns, posted ones and paints only after drain() or a loop of the test's own. Tests
// therefore clear the log after creating windows, and drain first where a pending paint would get
// in the way.
class Sequence : public WinTest {};

TEST_F(Sequence, CreateSendsWmCreateInsideTheCallWithTheCreateRecord) {
  HWND seenDuringCreate = 0;
  SHORT createdCx = 0;
  // The handler is installed for the next window to be created, because WM_CREATE arrives before
  // the caller has a handle to attach one to.
  handleNext([&](HWND hwnd, USHORT msg, MPARAM, MPARAM mp2, bool& handled) -> MRESULT {
    handled = false;
    if (msg == WM_CREATE) {
      seenDuringCreate = hwnd;
      // mp2 points to the creation record, which carries the arguments of the call: a width of 300
      // here.
      createdCx = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2))->cx;
      // The window is in the tree while it is being created.
      EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT, FALSE), HWND_DESKTOP);
    }
    return 0;
  });
  HWND w = logger(HWND_DESKTOP, 10, 20, 300, 200);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(seenDuringCreate, w);
  EXPECT_EQ(createdCx, 300);
  EXPECT_TRUE(Matches(log().seen(), {{WM_CREATE, kSent}}));
  EXPECT_GE(w, 0x10000u) << "a real handle never equals HWND_DESKTOP..HWND_BOTTOM";
}

TEST_F(Sequence, ANonZeroCreateResultAbortsTheCreation) {
  handleNext([](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_CREATE;
    return MRFROMSHORT(TRUE);
  });
  HWND w = logger(HWND_DESKTOP, 0, 0, 100, 100);
  EXPECT_EQ(w, 0u);
  EXPECT_NE(WinGetLastError(hab), 0u);
  ASSERT_EQ(log().seen().size(), 2u);
  // The call returned 0, so the log is the only place to learn the handle of the refused window.
  // The size check above has to come first, or this index could run past the end.
  HWND refused = log().seen()[0].hwnd;
  EXPECT_TRUE(Matches(log().seen(), {{WM_CREATE, kSent}, {WM_DESTROY, kSent}}));
  EXPECT_FALSE(WinIsWindow(hab, refused));
  EXPECT_EQ(dev().windows().size(), 0u) << "no native window is left behind";
}

TEST_F(Sequence, SetWindowPosSendsWmSizeWithOldAndNewSizeBeforeItReturns) {
  HWND w = logger(HWND_DESKTOP, 0, 0, 100, 50);
  log().clear();
  bool sizeSeenInsideCall = false;
  handle(w, [&](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = false;
    if (msg == WM_SIZE) sizeSeenInsideCall = true;
    return 0;
  });
  // There is no drain in this test, so everything logged was delivered during the call. WM_SIZE
  // carries the old size, 100 by 50, in mp1 and the new one, 120 by 70, in mp2.
  ASSERT_TRUE(WinSetWindowPos(w, 0, 5, 6, 120, 70, SWP_SIZE | SWP_MOVE));
  EXPECT_TRUE(sizeSeenInsideCall);
  EXPECT_TRUE(Matches(log().seen(), {
                                        {WM_ADJUSTWINDOWPOS, kSent},
                                        {WM_SIZE, kSent | kParams, MAKEULONG(100, 50), MAKEULONG(120, 70)},
                                    }));
  // A move alone is no size change.
  log().clear();
  // The zero width and height are ignored without SWP_SIZE; the query below still finds 120 by 70.
  ASSERT_TRUE(WinSetWindowPos(w, 0, 50, 60, 0, 0, SWP_MOVE));
  EXPECT_TRUE(log().only({WM_SIZE}).empty());
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(w, &swp));
  EXPECT_EQ(swp.x, 50);
  EXPECT_EQ(swp.y, 60);
  EXPECT_EQ(swp.cx, 120);
  EXPECT_EQ(swp.cy, 70);
  EXPECT_EQ(HWND{swp.hwnd}, w);  // copied: a packed field binds to no reference
}

TEST_F(Sequence, PostedMessagesComeInOrderAndWmPaintOnlyWhenTheQueueIsEmpty) {
  HWND w = logger(HWND_DESKTOP, 0, 0, 100, 100);
  drain();  // the first paint
  log().clear();
  WinInvalidateRect(w, nullptr, FALSE);
  WinPostMsg(w, WM_USER + 1, MPVOID, MPVOID);
  WinStartTimer(hab, w, 7, 10);
  // Moving the clock by one full period makes the timer due before the second message is posted.
  // That message is still delivered ahead of it, and so is the paint.
  dev().advance(10);  // the timer is due already
  WinPostMsg(w, WM_USER + 2, MPVOID, MPVOID);
  WinSendMsg(w, WM_USER + 3, MPVOID, MPVOID);  // delivered at once
  drain();
  // The message sent last is first because it bypasses the queue. The posted ones follow in their
  // order, then the paint, then the timer with its id, 7, in mp1.
  EXPECT_TRUE(Matches(log().seen(), {
                                        {WM_USER + 3, kSent},
                                        {WM_USER + 1, kPosted},
                                        {WM_USER + 2, kPosted},
                                        {WM_PAINT, kPosted},
                                        {WM_TIMER, kPosted | kParams, 7, 0},
                                    }));
}

TEST_F(Sequence, PaintComesOnlyForWindowsWithAnUpdateRegionAndParentsFirst) {
  HWND parent = logger(HWND_DESKTOP, 0, 0, 200, 200);
  HWND child = logger(parent, 10, 10, 50, 50);
  HWND other = logger(HWND_DESKTOP, 300, 0, 100, 100);
  drain();
  log().clear();
  EXPECT_EQ(drain(), 0) << "painted windows are not painted again";
  // The child begins at (10, 10), so this rectangle covers its lower left 20 by 20 pels. With TRUE
  // as the last argument that part becomes invalid too.
  RECTL rcl{0, 0, 30, 30};
  WinInvalidateRect(parent, &rcl, TRUE);  // reaches into the child
  drain();
  EXPECT_TRUE(Matches(log().seen(), {{WM_PAINT, kPosted, 0, 0, parent}, {WM_PAINT, kPosted, 0, 0, child}}));
  EXPECT_TRUE(log().of(other).empty());
  log().clear();
  WinInvalidateRect(parent, nullptr, FALSE);  // the parent alone
  drain();
  EXPECT_TRUE(Matches(log().seen(), {{WM_PAINT, kPosted, 0, 0, parent}}));
}

// The outer send carries 21 to the first window, which passes it on to the second. That one
// doubles it to 42, and the first adds one and returns 43. Each result has to reach its own
// sender, so the inner send must not overwrite the state of the outer one.
TEST_F(Sequence, SendFromInsideASendNestsAndEachGetsItsReceiversResult) {
  HWND a = logger(HWND_DESKTOP, 0, 0, 10, 10);
  HWND b = logger(HWND_DESKTOP, 20, 0, 10, 10);
  log().clear();
  handle(b, [&](HWND, USHORT msg, MPARAM mp1, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_USER;
    return MRFROMLONG(LONGFROMMP(mp1) * 2);
  });
  ULONG innerResult = 0;
  handle(a, [&](HWND, USHORT msg, MPARAM mp1, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_USER;
    if (!handled) return 0;
    innerResult = LONGFROMMR(WinSendMsg(b, WM_USER, mp1, MPVOID));
    // Still true after the inner send has returned, because the outer one is still running.
    EXPECT_TRUE(WinInSendMsg(hab));
    return MRFROMLONG(innerResult + 1);
  });
  MRESULT r = WinSendMsg(a, WM_USER, MPFROMLONG(21), MPVOID);
  EXPECT_EQ(innerResult, 42u);
  EXPECT_EQ(LONGFROMMR(r), 43);
  EXPECT_TRUE(Matches(log().seen(), {{WM_USER, kSent, 0, 0, a}, {WM_USER, kSent, 0, 0, b}}));
  EXPECT_FALSE(WinInSendMsg(hab));
}

TEST_F(Sequence, DispatchedMessagesAreNotSentAndWmQuitEndsTheLoop) {
  HWND w = logger(HWND_DESKTOP, 0, 0, 10, 10);
  drain();
  log().clear();
  WinPostMsg(w, WM_USER, MPVOID, MPVOID);
  WinPostMsg(w, WM_CLOSE, MPVOID, MPVOID);  // the default handling posts WM_QUIT
  QMSG q;
  int loops = 0;
  // WinGetMsg returns FALSE for WM_QUIT but still fills in q, which is why the message can be
  // checked after the loop. WM_QUIT is not dispatched and so does not appear in the log.
  while (WinGetMsg(hab, &q, 0, 0, 0)) {
    WinDispatchMsg(hab, &q);
    // Keeps a missing WM_QUIT from looping for ever when other messages go on arriving.
    ASSERT_LT(++loops, 10);
  }
  EXPECT_EQ(q.msg, WM_QUIT);
  EXPECT_TRUE(Matches(log().seen(), {{WM_USER, kPosted}, {WM_CLOSE, kPosted}}));
}

TEST_F(Sequence, FiltersPickByWindowAndByRangeAndLeaveTheRestQueued) {
  HWND a = logger(HWND_DESKTOP, 0, 0, 10, 10);
  HWND aChild = logger(a, 0, 0, 5, 5);
  HWND b = logger(HWND_DESKTOP, 20, 0, 10, 10);
  // Removes the first paints, so that the filters below find only the three posted messages.
  drain();
  WinPostMsg(b, WM_USER + 1, MPVOID, MPVOID);
  WinPostMsg(aChild, WM_USER + 2, MPVOID, MPVOID);
  WinPostMsg(a, WM_USER + 30, MPVOID, MPVOID);
  QMSG q;
  // The message for the other window was posted earlier, but the filter skips it without
  // disturbing it.
  ASSERT_TRUE(WinPeekMsg(hab, &q, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(q.msg, WM_USER + 2) << "a window's filter takes its descendants' messages too";
  ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_USER + 10, WM_USER + 40, PM_NOREMOVE));
  EXPECT_EQ(q.msg, WM_USER + 30);
  ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_USER + 10, WM_USER + 40, PM_REMOVE));
  EXPECT_EQ(q.msg, WM_USER + 30) << "PM_NOREMOVE left it there";
  // Both messages for this window and its child are gone by now. The one still queued belongs to
  // the other window, and the unfiltered call below fetches it.
  EXPECT_FALSE(WinPeekMsg(hab, &q, a, 0, 0, PM_REMOVE));
  ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, WM_USER + 1);
  EXPECT_EQ(q.hwnd, b);
}

}  // namespace
}  // namespace tavro::wintest
