// Timers: about one WM_TIMER per period, never more than one pending, no
// burst after a stall, and the thread asleep in between.
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

// The tests run on the device's virtual clock, so seconds pass without real waiting and tick times
// can be compared exactly. Time moves when a test advances it or when the queue waits for a
// deadline.
class Timers : public WinTest {
 protected:
  // Records the time of each WM_TIMER over ten virtual seconds. stallAtTick counts from 1, so the
  // default 0 matches no tick; the time is noted before the stall, which then moves the clock
  // inside the handler.
  std::vector<std::uint64_t> tickTimes(HWND w, std::uint64_t stallAtTick = 0, std::uint64_t stallMs = 0) {
    // The handler stays installed after this method returns, so it shares ownership of the vector.
    auto times = std::make_shared<std::vector<std::uint64_t>>();
    handle(w, [=, this](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
      handled = msg == WM_TIMER;
      if (!handled) return 0;
      times->push_back(dev().nowMs());
      if (times->size() == stallAtTick) dev().advance(stallMs);  // a long handler
      return 0;
    });
    runFor(10000);
    return *times;
  }
};

// The tenth tick falls exactly at the end of the ten-second run and still counts.
TEST_F(Timers, TickEveryPeriodOnTheVirtualClock) {
  HWND w = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
  std::uint64_t start = dev().nowMs();
  ASSERT_TRUE(WinStartTimer(hab, w, 1, 1000));
  auto times = tickTimes(w);
  ASSERT_EQ(times.size(), 10u);
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], start + 1000 * (i + 1));
}

// The stall runs from 2000 to 5500, past the turns at 3000, 4000 and 5000. The tick after 5500
// comes at 6000, not a full period later at 6500.
TEST_F(Timers, ALongHandlerGetsOneTickAfterItAndTheScheduleMovesOnFromThere) {
  HWND w = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
  std::uint64_t start = dev().nowMs();
  ASSERT_TRUE(WinStartTimer(hab, w, 1, 1000));
  // The second tick's handler takes 3.5 s.
  auto times = tickTimes(w, 2, 3500);
  ASSERT_GE(times.size(), 4u);
  EXPECT_EQ(times[0], start + 1000);
  EXPECT_EQ(times[1], start + 2000);
  EXPECT_EQ(times[2], start + 5500) << "one tick right after the stall, not three";
  EXPECT_EQ(times[3], start + 6000) << "and the next at the turn of the second";
}

TEST_F(Timers, AtMostOneTimerMessageIsPendingPerTimer) {
  HWND w = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
  WinStartTimer(hab, w, 1, 100);
  WinStartTimer(hab, w, 2, 100);
  // Advancing the clock dispatches nothing, so both timers fall due repeatedly before drain()
  // looks.
  dev().advance(1000);  // ten periods pass unseen
  log().clear();
  drain();
  EXPECT_TRUE(Matches(log().seen(), {{WM_TIMER, kPosted | kParams, 1, 0}, {WM_TIMER, kPosted | kParams, 2, 0}}));
}

// One timer ends by WinStopTimer, the other with its window; the run then covers ten of their
// periods.
TEST_F(Timers, StoppedTimersAndTimersOfDestroyedWindowsAreSilent) {
  HWND a = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
  HWND b = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
  WinStartTimer(hab, a, 1, 100);
  WinStartTimer(hab, b, 1, 100);
  EXPECT_TRUE(WinStopTimer(hab, a, 1));
  EXPECT_FALSE(WinStopTimer(hab, a, 1)) << "no such timer any more";
  WinDestroyWindow(b);
  log().clear();
  runFor(1000);
  EXPECT_TRUE(log().only({WM_TIMER}).empty());
}

TEST_F(Timers, WhenNothingIsDueTheQueueSleepsUntilTheNextDeadline) {
  HWND w = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
  WinStartTimer(hab, w, 1, 1000);
  int idleCalls = 0;
  dev().setIdleHook([&](device::HeadlessDevice&) {
    ++idleCalls;
    return false;  // nothing to inject: the wait runs to its deadline
  });
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_EQ(q.msg, WM_TIMER);
  EXPECT_EQ(dev().nowMs(), 1000u) << "the clock jumped straight to the deadline";
  EXPECT_EQ(idleCalls, 1) << "one wait, no polling";
  // The hook refers to the local idleCalls, so it must be gone before the test returns.
  dev().setIdleHook(nullptr);
}

TEST_F(Timers, ATimerWithoutAWindowReachesTheLoopWithItsOwnId) {
  // With no window the id passed in is not used; the returned one identifies the timer in mp1 and
  // is needed to stop it.
  USHORT id = WinStartTimer(hab, 0, 0, 50);
  ASSERT_NE(id, 0);
  QMSG q;
  ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
  EXPECT_EQ(q.hwnd, 0u);
  EXPECT_EQ(q.msg, WM_TIMER);
  EXPECT_EQ(SHORT1FROMMP(q.mp1), id);
  EXPECT_TRUE(WinStopTimer(hab, 0, id));
}

}  // namespace
}  // namespace tavro::wintest
