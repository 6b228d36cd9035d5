// TAVRO_TRACE=1: a line per sent and dispatched message, named from the
// table and indented by nesting. Its own executable, since the setting is
// read once per process.
#include <cstdlib>

#include "win_fixture.h"

namespace tavro::wintest {
namespace {

class Trace : public WinTest {
 protected:
  static void SetUpTestSuite() { setenv("TAVRO_TRACE", "1", 1); }
};

TEST_F(Trace, NamesEverySentAndDispatchedMessageIndentedByNesting) {
  ::testing::internal::CaptureStderr();
  HWND w = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
  handle(w, [&](HWND hwnd, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_TIMER;
    if (handled) WinSendMsg(hwnd, WM_USER + 5, MPFROMLONG(0x1234), MPVOID);
    return 0;
  });
  WinStartTimer(hab, w, 1, 10);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
  WinDispatchMsg(hab, &q);
  std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("tavro: send WM_CREATE"), std::string::npos) << out;
  EXPECT_NE(out.find("tavro: dispatch WM_TIMER"), std::string::npos) << out;
  EXPECT_NE(out.find("tavro:   send WM_USER+5"), std::string::npos) << out;
  EXPECT_NE(out.find("mp1=00001234"), std::string::npos) << out;
}

}  // namespace
}  // namespace tavro::wintest
