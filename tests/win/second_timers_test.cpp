// Timers of whole seconds on the headless device's two clocks: they fire
// at the turn of the second of the clock DosGetDateTime reads, follow that
// clock when it is slewed, stepped (reported or not), resumed or put in
// another zone, and never show a second twice or skip one on their own.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/dos/clock.h"
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kMs = 1'000'000;

// 2027-01-02 11:00:00 UTC.
constexpr std::int64_t kBase = 1798887600LL * kSecond;

std::int64_t Utc(int year, int month, int day, int h, int m, int s) {
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
  tm.tm_hour = h, tm.tm_min = m, tm.tm_sec = s;
  return static_cast<std::int64_t>(timegm(&tm)) * kSecond;
}

struct Tick {
  std::uint64_t monoNs;  // the virtual monotonic clock
  std::int64_t wallNs;   // the wall clock then
  DATETIME shown;        // what DosGetDateTime read then
};

class SecondTimers : public WinTest {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    ::unsetenv("TAVRO_TIME");
    dos::ResetClockForTesting();
    WinTest::SetUp();
    window_ = logger(HWND_OBJECT, 0, 0, 0, 0, 0);
    handle(window_, [this](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
      handled = msg == WM_TIMER;
      if (handled) {
        Tick t{dev().nowNs(), dev().wallNs(), {}};
        DosGetDateTime(&t.shown);
        ticks_.push_back(t);
      }
      return 0;
    });
  }
  void TearDown() override {
    WinTest::TearDown();
    if (savedTz_)
      ::setenv("TZ", savedTz_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::unsetenv("TAVRO_TIME");
    dos::ResetClockForTesting();
  }

  void start(USHORT periodMs) { ASSERT_TRUE(WinStartTimer(hab, window_, 1, periodMs)); }
  // Dispatches until `count` more ticks came.
  void ticks(std::size_t count) {
    std::size_t until = ticks_.size() + count;
    QMSG q;
    while (ticks_.size() < until && WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
  }
  static std::int64_t phase(std::int64_t wallNs) { return (wallNs % kSecond + kSecond) % kSecond; }
  // Every tick at the turn of its second, each second once and in order.
  void expectEverySecondAtItsTurn(std::size_t from, std::int64_t slackNs = 0) {
    for (std::size_t i = from; i < ticks_.size(); ++i) {
      EXPECT_LE(phase(ticks_[i].wallNs), slackNs) << "tick " << i;
      if (i > from) {
        EXPECT_EQ(ticks_[i].wallNs / kSecond, ticks_[i - 1].wallNs / kSecond + 1) << "tick " << i;
      }
    }
  }

  HWND window_ = 0;
  std::vector<Tick> ticks_;
  std::optional<std::string> savedTz_;
};

TEST_F(SecondTimers, ASecondsTimerFiresAtTheTurnOfTheWallClocksSecondWhereverItStarted) {
  const std::int64_t kStarts[] = {0, 300 * kMs, 999 * kMs, kSecond - 1, 1};
  for (std::int64_t into : kStarts) {
    SCOPED_TRACE(::testing::Message() << "started " << into << " ns into the second");
    ticks_.clear();
    dev().setWallClock(kBase + into, false);
    std::uint64_t started = dev().nowNs();
    start(1000);
    ticks(5);
    ASSERT_EQ(ticks_.size(), 5u);
    EXPECT_EQ(ticks_[0].monoNs - started, static_cast<std::uint64_t>(kSecond - into)) << "the first at the next turn";
    EXPECT_EQ(ticks_[0].wallNs, kBase + kSecond);
    expectEverySecondAtItsTurn(0);
    EXPECT_EQ(ticks_[4].shown.seconds, 5);
  }
}

TEST_F(SecondTimers, OtherPeriodsKeepTheirScheduleFromTheStart) {
  dev().setWallClock(kBase + 300 * kMs, false);
  std::uint64_t started = dev().nowNs();
  start(1500);
  ticks(3);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(ticks_[i].monoNs - started, 1500 * kMs * (i + 1));
  ticks_.clear();
  start(2000);  // whole seconds again: every other turn
  ticks(3);
  for (const Tick& t : ticks_) EXPECT_EQ(phase(t.wallNs), 0);
  EXPECT_EQ(ticks_[1].wallNs - ticks_[0].wallNs, 2 * kSecond);
}

TEST_F(SecondTimers, TheProcessLocalClockIsTheOneFollowed) {
  ::setenv("TAVRO_TIME", "2024-05-15T10:15:00", 1);
  dos::ResetClockForTesting();
  DATETIME dt{};
  DosGetDateTime(&dt);  // the local clock starts here, at a whole second
  dev().setWallClock(kBase + 400 * kMs, false);  // the system's clock has another phase
  dev().advance(300);
  std::uint64_t anchor = dev().nowNs() - 300 * kMs;
  start(1000);
  ticks(3);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ticks_[i].monoNs, anchor + kSecond * (i + 1));
    EXPECT_EQ(ticks_[i].shown.seconds, i + 1);
    EXPECT_EQ(ticks_[i].shown.hundredths, 0);
  }
}

TEST_F(SecondTimers, ASlewedWallClockIsFollowedWithoutDoublingOrSkipping) {
  for (int ppm : {500, -500}) {
    SCOPED_TRACE(::testing::Message() << ppm << " ppm");
    ticks_.clear();
    dev().setWallClock(kBase + 250 * kMs, false);
    dev().slewWallClock(ppm);
    start(1000);
    ticks(120);
    expectEverySecondAtItsTurn(0, kMs / 2);
    dev().slewWallClock(0);
  }
}

TEST_F(SecondTimers, AReportedStepOrResumeBringsATickAtOnceAndTheNewPhase) {
  struct Case {
    const char* what;
    std::int64_t stepNs;
  } cases[] = {{"+0.4 s", 400 * kMs}, {"-0.4 s", -400 * kMs}, {"-2 h", -7200 * kSecond}, {"+1 day", 86400 * kSecond}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ticks_.clear();
    dev().setWallClock(kBase + 100 * kMs, false);
    start(1000);
    ticks(2);
    dev().advance(300);  // within the second
    dev().stepWallClock(c.stepNs);
    std::uint64_t stepped = dev().nowNs();
    std::int64_t wall = dev().wallNs();
    ticks(3);
    EXPECT_EQ(ticks_[2].monoNs, stepped) << "at once";
    EXPECT_EQ(ticks_[2].wallNs, wall);
    EXPECT_EQ(ticks_[3].wallNs, (wall / kSecond + 1) * kSecond) << "then at the new clock's turn";
    expectEverySecondAtItsTurn(3);
  }
  ticks_.clear();
  dev().suspend(90'000);  // asleep 90 s: the wall clock moved, the monotonic one did not
  std::uint64_t resumed = dev().nowNs();
  ticks(2);
  EXPECT_EQ(ticks_[0].monoNs, resumed);
  expectEverySecondAtItsTurn(1);
}

// libfaketime steps one process's clock without the kernel's report: the
// step shows at the next tick and the tick after is at the new turn.
TEST_F(SecondTimers, AnUnreportedStepIsFollowedAtTheNextTick) {
  for (std::int64_t step : {400 * kMs, -400 * kMs, -7200 * kSecond}) {
    SCOPED_TRACE(::testing::Message() << step / kMs << " ms");
    ticks_.clear();
    dev().setWallClock(kBase, false);
    start(1000);
    ticks(2);
    dev().advance(300);
    dev().stepWallClock(step, false);
    ticks(3);
    expectEverySecondAtItsTurn(3);
    for (std::size_t i = 1; i < ticks_.size(); ++i)
      EXPECT_NE(ticks_[i].wallNs / kSecond, ticks_[i - 1].wallNs / kSecond) << "no second shown twice";
  }
}

TEST_F(SecondTimers, TheLocalTimeAtEachTickThroughDaylightSavingMidnightAndYearEnd) {
  ::setenv("TZ", "Europe/Berlin", 1);
  struct Case {
    const char* what;
    std::int64_t wall;
    int hours[3];
    int days[3];
  } cases[] = {
      {"into summer time", Utc(2027, 3, 28, 0, 59, 58), {1, 1, 3}, {28, 28, 28}},
      {"out of summer time", Utc(2027, 10, 31, 0, 59, 58), {2, 2, 2}, {31, 31, 31}},
      {"midnight", Utc(2027, 6, 30, 21, 59, 58), {23, 23, 0}, {30, 30, 1}},
      {"year end", Utc(2027, 12, 31, 22, 59, 58), {23, 23, 0}, {31, 31, 1}},
      {"leap day", Utc(2028, 2, 28, 22, 59, 58), {23, 23, 0}, {28, 28, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ticks_.clear();
    dev().setWallClock(c.wall - 500 * kMs, false);
    start(1000);
    ticks(3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ticks_[i].shown.hours, c.hours[i]) << i;
      EXPECT_EQ(ticks_[i].shown.day, c.days[i]) << i;
    }
    EXPECT_EQ(ticks_[2].shown.minutes, 0);
    EXPECT_EQ(ticks_[2].shown.seconds, 0);
    expectEverySecondAtItsTurn(0);
  }
}

TEST_F(SecondTimers, AZoneChangeBringsATickAtOnceInTheNewZone) {
  ::setenv("TZ", "Europe/Berlin", 1);
  dev().setWallClock(Utc(2027, 1, 2, 11, 30, 0) + 200 * kMs, false);
  start(1000);
  ticks(1);
  EXPECT_EQ(ticks_[0].shown.hours, 12);
  dev().advance(300);
  dev().setTimeZone("America/New_York");
  std::uint64_t changed = dev().nowNs();
  ticks(2);
  EXPECT_EQ(ticks_[1].monoNs, changed);
  EXPECT_EQ(ticks_[1].shown.hours, 6);
  EXPECT_EQ(ticks_[1].shown.timezone, 300);
  expectEverySecondAtItsTurn(2);
}

// TZ naming the zone file itself: the C library reads the file again only
// when TZ's text changes, so the report of a replaced file must make it.
TEST_F(SecondTimers, AReplacedZoneFileNamedByTzIsReadAgainWhenReported) {
  std::string dir = ::testing::TempDir() + "second_timers_zone";
  std::string file = dir + "/localtime", next = dir + "/localtime.new";
  ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
  ASSERT_EQ(::symlink("/usr/share/zoneinfo/Europe/Berlin", file.c_str()) == 0 || errno == EEXIST, true);
  ::unlink(file.c_str());
  ASSERT_EQ(::symlink("/usr/share/zoneinfo/Europe/Berlin", file.c_str()), 0);
  ::setenv("TZ", (":" + file).c_str(), 1);
  dev().setWallClock(Utc(2027, 1, 2, 11, 30, 0), false);
  start(1000);
  ticks(1);
  EXPECT_EQ(ticks_[0].shown.hours, 12);
  // As timedatectl replaces it: a new link renamed over the old one.
  ::unlink(next.c_str());
  ASSERT_EQ(::symlink("/usr/share/zoneinfo/America/New_York", next.c_str()), 0);
  ASSERT_EQ(::rename(next.c_str(), file.c_str()), 0);
  ticks(1);
  EXPECT_EQ(ticks_[1].shown.hours, 12) << "not read again on a tick that was not told";
  device::Event e;
  e.kind = device::EventKind::ClockChanged;
  dev().postEvent(e);
  ticks(1);
  EXPECT_EQ(ticks_[2].shown.hours, 6);
  ::unlink(file.c_str());
}

}  // namespace
}  // namespace tavro::wintest
