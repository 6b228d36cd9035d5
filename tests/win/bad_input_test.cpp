// Bad input to the API: a stale or null handle, an unknown message, sizes
// out of range, null records. Each gets PM's failure result and an error id,
// and nothing breaks.
#include <functional>

#include "win_fixture.h"

namespace tavro::wintest {
namespace {

// Calls the window API with invalid arguments and in awkward but legal states, then checks the
// result, the error id and the state left behind. SetUp gives the tests one live window and one
// handle whose window is already gone, and starts them with no pending error. The table test pairs
// each call with a read of the error, so a row cannot inherit the error of the row before. The
// other tests act on the live window, and some then let the queue run, so that trouble in work
// done later shows too.
class BadInput : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    window = logger(HWND_DESKTOP, 10, 10, 100, 100);
    stale = logger(HWND_DESKTOP, 0, 0, 10, 10);
    // The handle is kept after the destroy: it once named a real window, unlike the made-up
    // 0x12345678 in the table.
    WinDestroyWindow(stale);
    // Reading the error clears it, so nothing left over from the setup can be taken for the result
    // of a test's first call.
    WinGetLastError(hab);
  }
  HWND window = 0;
  HWND stale = 0;
};

// The call is held as a function so that it runs inside the loop, right before its error is read.
// Results worked out while the table is built would leave only the last error to look at.
struct BadCall {
  const char* name;
  std::function<ULONG()> call;  // the call's result, widened
  ERRORID error;
};

// FALSE, a null handle and a zero value all widen to 0, so one comparison serves every row. A new
// row must therefore be a call that reports failure as zero.
TEST_F(BadInput, EachFailsWithPmsResultAndAnError) {
  const BadCall calls[] = {
      {"send to a stale window", [this] { return LONGFROMMR(WinSendMsg(stale, WM_USER, 0, 0)); },
       PMERR_INVALID_HWND},
      {"post to a stale window", [this] { return ULONG(WinPostMsg(stale, WM_USER, 0, 0)); },
       PMERR_INVALID_HWND},
      {"position of a null window", [] { return ULONG(WinSetWindowPos(0, 0, 0, 0, 10, 10, SWP_SIZE)); },
       PMERR_INVALID_HWND},
      {"query a stale window", [this] { return ULONG(WinQueryWindow(stale, QW_PARENT, FALSE)); },
       PMERR_INVALID_HWND},
      {"destroy the desktop", [] { return ULONG(WinDestroyWindow(HWND_DESKTOP)); }, PMERR_INVALID_HWND},
      {"a made-up handle", [] { return ULONG(WinShowWindow(0x12345678, TRUE)); }, PMERR_INVALID_HWND},
      {"timer on a stale window", [this] { return ULONG(WinStartTimer(hab, stale, 1, 100)); },
       PMERR_INVALID_HWND},
      {"negative size",
       [this] { return ULONG(WinSetWindowPos(window, 0, 0, 0, -5, 10, SWP_SIZE)); },
       PMERR_PARAMETER_OUT_OF_RANGE},
      {"huge size",
       [this] { return ULONG(WinSetWindowPos(window, 0, 0, 0, 30000, 30000, SWP_SIZE)); },
       PMERR_PARAMETER_OUT_OF_RANGE},
      {"create with a huge size",
       [this] { return ULONG(logger(HWND_DESKTOP, 0, 0, 32767, 32767)); }, PMERR_PARAMETER_OUT_OF_RANGE},
      {"show and hide at once",
       [this] { return ULONG(WinSetWindowPos(window, 0, 0, 0, 0, 0, SWP_SHOW | SWP_HIDE)); },
       PMERR_INVALID_FLAG},
      {"unknown class",
       [] {
         // Only the class name is wrong here; the parent and the 1 by 1 size are valid, so no
         // other check can account for the error.
         return ULONG(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, 0, 0));
       },
       PMERR_CLASS_NOT_FOUND},
      {"null rectangle", [this] { return ULONG(WinQueryWindowRect(window, nullptr)); },
       PMERR_INVALID_PARAMETER},
      {"null position record", [this] { return ULONG(WinQueryWindowPos(window, nullptr)); },
       PMERR_INVALID_PARAMETER},
      {"null message record", [this] { return ULONG(WinGetMsg(hab, nullptr, 0, 0, 0)); },
       PMERR_INVALID_PARAMETER},
      {"wrong anchor block", [this] { return ULONG(WinStartTimer(hab + 1, window, 1, 100)); },
       PMERR_INVALID_HAB},
      {"second queue", [this] { return ULONG(WinCreateMsgQueue(hab, 0)); },
       PMERR_MSG_QUEUE_ALREADY_EXISTS},
      {"stop a timer never started", [this] { return ULONG(WinStopTimer(hab, window, 99)); },
       PMERR_INVALID_PARAMETER},
      {"unknown system value", [] { return ULONG(WinQuerySysValue(HWND_DESKTOP, 999)); },
       PMERR_PARAMETER_OUT_OF_RANGE},
      {"unknown window query", [this] { return ULONG(WinQueryWindow(window, 99, FALSE)); },
       PMERR_PARAMETER_OUT_OF_RANGE},
      {"window words out of range", [this] { return ULONG(WinQueryWindowULong(window, 6)); },
       PMERR_PARAMETER_OUT_OF_RANGE},
      {"null rectangle to copy", [this] { return ULONG(WinCopyRect(hab, nullptr, nullptr)); },
       PMERR_INVALID_PARAMETER},
      {"end a paint never begun", [] { return ULONG(WinEndPaint(0x4242)); }, PMERR_INVALID_HPS},
  };
  for (const BadCall& c : calls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 0u);
    // This must directly follow the call, as the next read already expects 0.
    EXPECT_EQ(WinGetLastError(hab), c.error);
    EXPECT_EQ(WinGetLastError(hab), 0u) << "reading the error clears it";
  }
  // The window survived all of it unchanged.
  SWP swp;
  // The rows asked for widths of -5, 0 and 30000; still finding the 100 by 100 of SetUp shows that
  // a refused call applies no part of its change.
  ASSERT_TRUE(WinQueryWindowPos(window, &swp));
  EXPECT_EQ(swp.cx, 100);
  EXPECT_EQ(swp.cy, 100);
}

// The message is sent once and posted once, as the two take different ways to the procedure. An
// unknown number is no error in either.
TEST_F(BadInput, AnUnknownMessageGetsTheDefaultAnswer) {
  EXPECT_EQ(WinSendMsg(window, 0x7FFF, MPFROMLONG(1), MPFROMLONG(2)), MRESULT(0));
  EXPECT_TRUE(WinPostMsg(window, 0x7FFF, MPVOID, MPVOID));
  drain();
  EXPECT_EQ(WinGetLastError(hab), 0u);
}

TEST_F(BadInput, ZeroSizesAndNegativePositionsAreWindowsToo) {
  // A frame starts at zero size; windows go off the screen's left and bottom.
  ASSERT_TRUE(WinSetWindowPos(window, 0, -50, -40, 0, 0, SWP_SIZE | SWP_MOVE));
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(window, &r));
  EXPECT_TRUE(WinIsRectEmpty(hab, &r));
  // An empty window still gets a presentation space, so painting code needs no special case for
  // zero size.
  EXPECT_EQ(WinGetPS(window) != 0, true);
  drain();  // nothing to paint, nothing to present
  ASSERT_TRUE(WinSetWindowPos(window, 0, -50, -40, 100, 80, SWP_SIZE | SWP_MOVE));
  POINTL p{0, 0};
  // The window's own origin 0,0 must come out as -50,-40 on the desktop, which fails if a negative
  // position is clamped or taken as unsigned.
  WinMapWindowPoints(window, HWND_DESKTOP, &p, 1);
  EXPECT_EQ(p.x, -50);
  EXPECT_EQ(p.y, -40);
  drain();
}

// The handler sends WM_USER again on each WM_USER and has no end condition of its own, so the
// outer send returns only if the nesting is cut off from outside.
TEST_F(BadInput, AProcedureThatSendsToItselfWithoutEndIsStopped) {
  handle(window, [&](HWND hwnd, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_USER;
    if (handled) WinSendMsg(hwnd, WM_USER, MPVOID, MPVOID);
    return 0;
  });
  WinSendMsg(window, WM_USER, MPVOID, MPVOID);
  EXPECT_TRUE(WinIsWindow(hab, window));
}

TEST_F(BadInput, AWindowDestroyedByItsOwnHandlerLeavesNoDanglingState) {
  HWND child = logger(window, 0, 0, 10, 10);
  handle(window, [&](HWND hwnd, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_SIZE;
    if (handled) WinDestroyWindow(hwnd);
    return 0;
  });
  // Focus on the child and a running timer on the parent are the state that could outlive the
  // windows.
  WinSetFocus(HWND_DESKTOP, child);
  WinStartTimer(hab, window, 1, 10);
  // The change from 100 to 50 sends WM_SIZE, whose handler destroys the window while this call is
  // still at work, hence the failure result.
  EXPECT_FALSE(WinSetWindowPos(window, 0, 0, 0, 50, 50, SWP_SIZE | SWP_SHOW));
  EXPECT_FALSE(WinIsWindow(hab, window));
  EXPECT_FALSE(WinIsWindow(hab, child));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), 0u);
  // Runs on past the timer's 10 ms, when a timer left behind would come due.
  runFor(100);
}

}  // namespace
}  // namespace tavro::wintest
