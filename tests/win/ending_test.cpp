// The desktop ending the program: SIGTERM, SIGHUP, SIGINT and the window
// manager's close reach the main client as WM_SAVEAPPLICATION and then
// WM_CLOSE, both through the queue.
#include <csignal>

#include "win_fixture.h"

namespace tavro::wintest {
namespace {

// Ends a program by signal or by the window manager's close and checks which client is asked to
// save and close, and how the request arrives. SetUp builds the main frame and empties the log, so
// that only the ending is recorded. Each test triggers an ending, runs loop() to dispatch what was
// queued, and then compares the log.
class Ending : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Logger", "Main", 0, 0, 0, &client);
    ASSERT_NE(frame, 0u);
    WinSetWindowPos(frame, 0, 10, 10, 200, 200, SWP_SIZE | SWP_MOVE);
    drain();
    log().clear();
  }
  // Runs the program's loop to its end; the messages it saw in order.
  std::vector<USHORT> loop() {
    std::vector<USHORT> seen;
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) {
      seen.push_back(q.msg);
      WinDispatchMsg(hab, &q);
      // Stops after 51 messages, so a program that keeps getting messages but never WM_QUIT fails
      // instead of running on.
      if (seen.size() > 50) break;
    }
    return seen;
  }
  HWND frame = 0;
  HWND client = 0;
};

class Signals : public Ending, public ::testing::WithParamInterface<int> {};

TEST_P(Signals, BecomeSaveApplicationThenCloseThroughTheQueue) {
  bool insideHandler = false;
  handle(client, [&](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = false;
    // WinInSendMsg is true while a sent message is being handled, so false here means the message
    // was dispatched from the queue.
    if (msg == WM_SAVEAPPLICATION) insideHandler = WinInSendMsg(hab);
    return 0;
  });
  std::raise(GetParam());
  EXPECT_TRUE(log().seen().empty()) << "nothing happens inside the signal handler";
  loop();
  EXPECT_TRUE(Matches(log().of(client), {{WM_SAVEAPPLICATION, kPosted}, {WM_CLOSE, kPosted}}));
  EXPECT_FALSE(insideHandler);
}

INSTANTIATE_TEST_SUITE_P(Each, Signals, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

TEST_F(Ending, TheWindowManagersCloseOfTheMainFrameAsksTheSame) {
  dev().requestClose(dev().windows()[0]);
  loop();
  EXPECT_TRUE(Matches(log().of(client), {{WM_SAVEAPPLICATION, kPosted}, {WM_CLOSE, kPosted}}));
}

TEST_F(Ending, ClosingAnotherFrameOnlyClosesIt) {
  HWND otherClient = 0;
  ULONG flags = FCF_TITLEBAR;
  HWND other = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Logger", "Other", 0, 0, 0, &otherClient);
  WinSetWindowPos(other, 0, 300, 10, 100, 100, SWP_SIZE | SWP_MOVE);
  drain();
  log().clear();
  // Index 1 is the second frame, as SetUp created the main one first.
  dev().requestClose(dev().windows()[1]);
  loop();
  // The filter covers all windows, so a WM_SAVEAPPLICATION or WM_CLOSE to the main client would
  // show up here as well.
  EXPECT_TRUE(Matches(log().only({WM_SAVEAPPLICATION, WM_CLOSE}), {{WM_CLOSE, kPosted, 0, 0, otherClient}}));
}

}  // namespace
}  // namespace tavro::wintest
