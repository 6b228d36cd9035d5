// The Date/Time dialog setting the system clock in the real program on a
// real X server, as on a desktop whose clock is set from the network: the
// program runs without the privilege to set the clock (setpriv drops
// CAP_SYS_TIME from its bounding set, and the test checks that it is gone
// before anything is set), so it asks the time-date service, a stand-in on
// a private bus that only records the calls. The stand-in refuses a time by
// hand while network time is on and otherwise answers after eight seconds,
// as after a password prompt; meanwhile the face and the dialog keep
// ticking, and keys are held back. A screenshot of the question is left in the test's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "e2e/program_on_x.h"
#include "support/timedate_standin.h"
#include "support/x_client.h"
#include "support/x_screen.h"

namespace tavro {
namespace {

constexpr int kCapSysTime = 25;

// Whether the process holds CAP_SYS_TIME in any of the sets that could
// let it set the clock ("" or an unreadable status counts as holding it).
bool MaySetTheClock(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  int sets = 0;
  while (std::getline(status, line)) {
    for (const char* set : {"CapEff:", "CapPrm:", "CapBnd:"}) {
      if (line.rfind(set, 0) != 0) continue;
      ++sets;
      if ((std::stoull(line.substr(std::string(set).size()), nullptr, 16) >> kCapSysTime) & 1) return true;
    }
  }
  return sets != 3;
}

class SystemClockOnX : public test::ProgramOnX {
 protected:
  // The program on the system's clock, on the stand-in's bus (inherited
  // from this process's environment), without the privilege.
  void start() { ProgramOnX::start("", {}, {"/usr/bin/setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time"}); }

  unsigned long window(const char* title) { return test::FindWindowByTitle(server_->display(), title); }
  test::ScreenImage image(unsigned long w, int inset = 0) {
    test::WindowPlace p;
    test::ScreenImage out;
    if (w && test::QueryWindowPlace(server_->display(), w, p))
      test::ReadScreen(server_->display(), p.x + inset, p.y + inset, p.width - 2 * inset, p.height - 2 * inset, out);
    return out;
  }
};

TEST_F(SystemClockOnX, YesTurnsNetworkTimeOffAndTheClockTicksWhileTheServiceTakesItsTime) {
  test::TimedateStandIn service(true, true);
  ASSERT_TRUE(service.ok()) << service.error();
  ASSERT_TRUE(service.answerLikeTimedated(8000));
  start();
  ASSERT_TRUE(test::WaitUntil([&] { return window("Tavro") != 0; })) << "the clock shows up";
  ASSERT_FALSE(MaySetTheClock(pid_)) << "the program must not be able to set the machine's clock";

  xdo("key alt+s");
  xdo("key d");
  ASSERT_TRUE(test::WaitUntil([&] { return window("Date & Time") != 0; })) << "the dialog opens";
  // Backtab from Set selects the month: the date is set, the time keeps
  // following the clock in the dialog.
  xdo("key shift+Tab");
  xdo("key Return");
  ASSERT_TRUE(test::WaitUntil([&] { return window("System Clock") != 0; })) << "the question about network time";
  test::Screenshot(server_->display(), "e2e_system_clock_question.png");
  EXPECT_TRUE(service.setTimeCalls().empty()) << "nothing is set before the user answers";

  xdo("key Return");  // Yes, the default
  ASSERT_TRUE(test::WaitUntil([&] { return window("System Clock") == 0; })) << "the question goes";
  // The service now takes eight seconds (room for the three changes looked
  // for on a loaded machine): the face and the dialog's seconds
  // keep changing all the same. Esc meanwhile is held back: it does not
  // cancel the dialog under the waiting Set. The screen is watched until
  // each has changed three times (the first may be the place where the
  // question stood, painted again) rather than looked at once a second,
  // which would race the clock's own second.
  unsigned long frame = window("Tavro"), dialog = window("Date & Time");
  test::ScreenImage face = image(frame, 40), fields = image(dialog);
  ASSERT_NE(dialog, 0u) << "the dialog waits for the service once the question has gone";
  ASSERT_FALSE(face.pels.empty() || fields.pels.empty()) << "the clock and the dialog are on the screen";
  xdo("key Escape");
  constexpr int kMoves = 3;
  int faceMoves = 0, fieldMoves = 0;
  auto watch = [&] {
    test::ScreenImage faceNow = image(frame, 40), fieldsNow = image(dialog);
    // A look counts only if the dialog was still there when it was taken.
    if (window("Date & Time") == 0) return true;
    faceMoves += faceNow.pels != face.pels;
    fieldMoves += fieldsNow.pels != fields.pels;
    face = std::move(faceNow), fields = std::move(fieldsNow);
    return faceMoves >= kMoves && fieldMoves >= kMoves;
  };
  test::WaitUntil(watch, std::chrono::seconds(30));
  EXPECT_NE(window("Date & Time"), 0u)
      << "the dialog still waits for the service once the clock has moved (Esc is held back)";
  EXPECT_GE(faceMoves, kMoves) << "the second hand moves while the service takes its time";
  EXPECT_GE(fieldMoves, kMoves) << "the dialog's seconds move while the service takes its time";
  ASSERT_TRUE(test::WaitUntil([&] { return window("Date & Time") == 0; })) << "the dialog closes once it is set";

  EXPECT_EQ(service.setNtpCalls(), (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_FALSE(service.ntp());
  auto calls = service.setTimeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].relative);
  EXPECT_TRUE(calls[0].interactive);
  EXPECT_LT(std::abs(calls[0].usec), 2'000'000) << "today's date, as shown: the clock moves by next to nothing";
}

}  // namespace
}  // namespace tavro
