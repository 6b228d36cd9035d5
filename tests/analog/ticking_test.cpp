// The once-a-second update: what a tick changes, compared pel for pel with a
// fresh paint of the same time.
#include <cmath>

#include "face_fixture.h"

namespace facetest {
namespace {

class TickingTest : public FaceTest {
 protected:
  void SetUp() override {
    FaceTest::SetUp();
    SizeClient(402, 402);
  }

  // Distance in pels from a client pel's centre to the second hand's line
  // at dial position k.
  double DistanceToSecondHand(int x, int y, int k) const {
    double ax, ay, bx, by;
    FaceToPage(0, -15, k, ax, ay);
    FaceToPage(0, 74, k, bx, by);
    double sx = (rclViewport.xRight - rclViewport.xLeft) / 200.0;
    double sy = (rclViewport.yTop - rclViewport.yBottom) / 200.0;
    ax = rclViewport.xLeft + ax * sx, bx = rclViewport.xLeft + bx * sx;
    ay = rclViewport.yBottom + ay * sy, by = rclViewport.yBottom + by * sy;
    double px = x, py = y;  // pel centres
    double dx = bx - ax, dy = by - ay;
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
  }
};

TEST_F(TickingTest, OrdinarySecondsChangeOnlyTheSecondHand) {
  SetLast(10, 15, 0);
  Paint();
  // At 10:15 the minute hand stands at 15 and the hour hand just past 51:
  // the seconds onto, over and off each, the axes, the first and the last.
  for (int s : {1, 14, 15, 16, 30, 45, 50, 51, 52, 53, 59}) {
    SCOPED_TRACE(testing::Message() << "10:15:" << s);
    SetClock(10, 15, s - 1);
    Tick();
    std::vector<std::uint32_t> before = Snapshot();
    SetClock(10, 15, s);
    Tick();
    ASSERT_EQ(dtLast.seconds, s);
    std::vector<std::uint32_t> after = Snapshot();
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); i++) {
      if (after[i] == before[i]) continue;
      changed++;
      int x = (int)(i % cxClient_), y = (int)(i / cxClient_);
      ASSERT_LT(std::min(DistanceToSecondHand(x, y, s - 1), DistanceToSecondHand(x, y, s)), 1.5)
          << "pel " << x << ", " << y << " is not on either second hand";
    }
    EXPECT_GT(changed, 100u);
    ExpectSameAsFreshPaint("ordinary second");
  }
}

TEST_F(TickingTest, MinuteChangeRedrawsHandsAndSecondHandOnce) {
  prefs.usDispMode |= DM_DATE;
  TavroSize(hwndClient_);
  SetLast(10, 15, 58);
  Paint();
  // Minutes 16 to 29 put the minute hand's shadow tip beyond the centre
  // disc, 20 and 25 onto the inner edge of a major tick.
  const int kMinutes[][3] = {{10, 16, 0}, {10, 17, 1}, {10, 20, 0}, {10, 21, 5}, {10, 25, 0},
                             {10, 26, 0}, {11, 0, 59}, {23, 59, 30}, {0, 0, 2}};
  for (auto [h, m, s] : kMinutes) {
    SCOPED_TRACE(testing::Message() << h << ":" << m << ":" << s);
    std::vector<std::uint32_t> before = Snapshot();
    SetClock(h, m, s);
    Tick();
    EXPECT_EQ(dtLast.hours, HourHandPosition((UCHAR)h, (UCHAR)m));
    EXPECT_EQ(dtLast.minutes, m);
    EXPECT_NE(Snapshot(), before);
    ExpectSameAsFreshPaint("minute change");
  }
}

TEST_F(TickingTest, TwoTicksInOneSecondChangeNothing) {
  SetLast(10, 15, 0);
  Paint();
  SetClock(10, 15, 5);
  Tick();
  std::vector<std::uint32_t> once = Snapshot();
  SetClock(10, 15, 5);
  Tick();
  EXPECT_EQ(Snapshot(), once);
  ExpectSameAsFreshPaint("second tick in the same second");
}

TEST_F(TickingTest, PaintBetweenTicksShowsTheLastTickNotTheClock) {
  SetLast(10, 15, 0);
  Paint();
  SetClock(10, 15, 7);
  Tick();
  std::vector<std::uint32_t> ticked = Snapshot();
  SetClock(14, 40, 33);  // the clock has moved on; the face has not
  Paint();
  EXPECT_EQ(Snapshot(), ticked);
}

TEST_F(TickingTest, HourJumpWithTheSameMinuteRedrawsTheHands) {
  SetLast(10, 15, 0);
  Paint();
  SetClock(13, 15, 1);
  Tick();
  EXPECT_EQ(dtLast.hours, HourHandPosition(13, 15));
  ExpectSameAsFreshPaint("hour jump");
}

TEST_F(TickingTest, DateWindowOutsideTheFaceStaysCleanThroughMinuteUpdates) {
  // The digital readout last drew today's date: the date window's box fill
  // is then skipped, and outside the face nothing else clears the box.
  prefs.usDispMode |= DM_DATE;
  SizeClient(402, 602);
  ASSERT_EQ(usDatePlace, DATE_BELOW);
  TavroFormatDate(szPrevDate);
  SetLast(10, 15, 0);
  Paint();
  for (int m = 16; m <= 25; m++) {
    SetClock(10, m, 0);
    Tick();
  }
  ExpectSameAsFreshPaint("ten minutes later");
}

TEST_F(TickingTest, MinimizedShowsNoSecondHandNorDateAndTicksOnlyByTheMinute) {
  prefs.usDispMode |= DM_DATE;
  prefs.usMinorTickPref = TICKS_NEVER;
  Minimize();
  ASSERT_NE(fMinimized, 0);
  ASSERT_GE(cxClient_, 5);
  ASSERT_GE(cyClient_, 5);

  SetLast(10, 15, 10);
  Paint();
  std::vector<std::uint32_t> icon = Snapshot();
  SetLast(10, 15, 40);
  Paint();
  EXPECT_EQ(Snapshot(), icon) << "no second hand";
  prefs.usDispMode &= ~DM_DATE;
  Paint();
  EXPECT_EQ(Snapshot(), icon) << "no date window";

  for (int s = 41; s <= 59; s++) {
    SetClock(10, 15, s);
    Tick();
  }
  EXPECT_EQ(Snapshot(), icon) << "ordinary seconds leave the icon alone";
  SetClock(10, 16, 0);
  Tick();
  EXPECT_NE(Snapshot(), icon) << "the minute moves the hands";
  ExpectSameAsFreshPaint("minimized minute change");
}

TEST_F(TickingTest, MinimizedIconDrawsTicksByPreference) {
  Minimize();
  ASSERT_NE(fMinimized, 0);
  auto paintWith = [&](USHORT usMajor, USHORT usMinor) {
    prefs.usMajorTickPref = usMajor;
    prefs.usMinorTickPref = usMinor;
    Paint();
    return Snapshot();
  };
  std::vector<std::uint32_t> none = paintWith(TICKS_NEVER, TICKS_NEVER);
  EXPECT_EQ(paintWith(TICKS_NOTICONIC, TICKS_NOTICONIC), none);
  EXPECT_EQ(paintWith(3, 0), none);
  EXPECT_NE(paintWith(TICKS_ALWAYS, TICKS_NEVER), none);
  EXPECT_NE(paintWith(TICKS_NEVER, TICKS_ALWAYS), none);
  Restore();
  EXPECT_EQ(fMinimized, 0);
  std::vector<std::uint32_t> restoredNone = paintWith(TICKS_NEVER, TICKS_NEVER);
  EXPECT_NE(paintWith(TICKS_NOTICONIC, TICKS_NEVER), restoredNone) << "back once restored";
}

}  // namespace
}  // namespace facetest
