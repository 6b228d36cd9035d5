// Hands at 15:47:30 with their shadows and hub, and the date window in each
// of its placements.
#include <cmath>

#include "face_fixture.h"

namespace facetest {
namespace {

class HandsTest : public FaceTest {
 protected:
  void SetUp() override {
    FaceTest::SetUp();
    SizeClient(802, 802);
    SetLast(15, 47, 30);
    Paint();
  }
};

TEST_F(HandsTest, HandsAtHourEighteenMinuteFortySevenSecondThirty) {
  ASSERT_EQ(dtLast.hours, 18);
  const std::uint32_t rgbFill = Rgb(shdHands.clrBase);
  const std::uint32_t rgbLine = Rgb(shdHands.clrDark);
  ASSERT_NE(rgbFill, rgbLine);
  double px, py;

  // Hour hand at 18: filled beside its centre line, the line on its axis.
  EXPECT_EQ(FacePel(1.5, 30, 18), rgbFill);
  EXPECT_EQ(FacePel(-1.5, 30, 18), rgbFill);
  FaceToPage(0, 30, 18, px, py);
  EXPECT_TRUE(NearPage(px, py, rgbLine));
  EXPECT_EQ(FacePel(0, 30, 15), Rgb(shdFace.clrBase)) << "not at the hour's own position";

  // Minute hand at 47.
  EXPECT_EQ(FacePel(1.2, 40, 47), rgbFill);
  EXPECT_EQ(FacePel(-1.2, 40, 47), rgbFill);
  FaceToPage(0, 40, 47, px, py);
  EXPECT_TRUE(NearPage(px, py, rgbLine));
  EXPECT_EQ(FacePel(0, 79, 47), Rgb(shdFace.clrBase)) << "it ends at 77";

  // Second hand at 30: one inverted line from 15 behind the centre to 74.
  const std::uint32_t rgbInverted = Inverted(Rgb(shdFace.clrBase));
  for (double d : {30.0, 50.0, 70.0}) {
    FaceToPage(0, d, 30, px, py);
    EXPECT_TRUE(NearPage(px, py, rgbInverted)) << d;
    EXPECT_EQ(FacePel(1, d, 30), Rgb(shdFace.clrBase)) << d;
    EXPECT_EQ(FacePel(-1, d, 30), Rgb(shdFace.clrBase)) << d;
  }
  FaceToPage(0, 76, 30, px, py);
  EXPECT_FALSE(NearPage(px, py, rgbInverted)) << "it ends at 74";
}

TEST_F(HandsTest, ShadowsFallThreeUnitsRightAndBelow) {
  const std::uint32_t rgbShadow = Rgb(shdFace.clrDark);
  double px, py;
  // Points on the shadows' axes where the hands themselves no longer cover
  // them: the hand's axis point moved by (3, -3) on the page.
  FaceToPage(0, 57, 47, px, py);
  EXPECT_EQ(PagePel(px + 3, py - 3), rgbShadow) << "minute hand's shadow";
  EXPECT_EQ(PagePel(px - 3, py + 3), Rgb(shdFace.clrBase)) << "nothing toward the upper left";
  FaceToPage(0, 47, 18, px, py);
  EXPECT_EQ(PagePel(px + 3, py - 3), rgbShadow) << "hour hand's shadow";
}

TEST_F(HandsTest, HubSitsOnTheMinuteHand) {
  const std::uint32_t rgbHub = Rgb(shdHands.clrDark);
  for (double k : {7.5, 22.5, 37.5, 52.5}) {
    double theta = k * 6.0 * M_PI / 180.0;
    EXPECT_EQ(PagePel(100 + 1.3 * std::sin(theta), 100 + 1.3 * std::cos(theta)), rgbHub) << k;
  }
}

class DateWindowTest : public FaceTest {
 protected:
  // A date-window point on the page through the layout's shift and scale.
  void DateToPage(double x, double y, double& px, double& py) const {
    double s = matlfDateScale.fxM11 / 65536.0;
    px = (x + matlfDateShift.lM31) * s;
    py = (y + matlfDateShift.lM32) * s;
  }
  std::uint32_t DatePel(double x, double y) const {
    double px, py;
    DateToPage(x, y, px, py);
    return PagePel(px, py);
  }
  int CountDatePels(double x0, double y0, double x1, double y1, std::uint32_t rgb) const {
    double px0, py0, px1, py1;
    DateToPage(x0, y0, px0, py0);
    DateToPage(x1, y1, px1, py1);
    Pel a = PageToPel(px0, py0), b = PageToPel(px1, py1);
    int n = 0;
    for (int y = a.y; y <= b.y; y++)
      for (int x = a.x; x <= b.x; x++) n += ClientPel({x, y}) == rgb;
    return n;
  }
};

TEST_F(DateWindowTest, SunkenBoxWithTheDateInEachPlacement) {
  struct Case {
    int cx, cy;
    USHORT usPlace;
  };
  const Case kCases[] = {
      {802, 802, DATE_INSIDE},
      {402, 602, DATE_BELOW},
      {1002, 402, DATE_LEFT},
      {1302, 402, DATE_LEFT_LARGE},
  };
  prefs.usDispMode = DM_TIME | DM_DATE | DM_ANALOG;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
    SizeClient(c.cx, c.cy);
    ASSERT_EQ(usDatePlace, c.usPlace);
    Paint();
    const SHADES& shd = c.usPlace == DATE_INSIDE ? shdFace : shdBackground;
    ASSERT_NE(Rgb(shd.clrDark), Rgb(shd.clrLight));
    ASSERT_NE(Rgb(shd.clrDark), Rgb(shd.clrBase));
    // The box, clear of text.
    EXPECT_EQ(DatePel(1.5, 2), Rgb(shd.clrBase));
    EXPECT_EQ(DatePel(50.5, 2), Rgb(shd.clrBase));
    // Upper and left edges dark, lower and right edges light: sunken.
    EXPECT_EQ(DatePel(0.5, 8), Rgb(shd.clrDark));
    EXPECT_EQ(DatePel(26, 15.5), Rgb(shd.clrDark));
    EXPECT_EQ(DatePel(26, 0.5), Rgb(shd.clrLight));
    EXPECT_EQ(DatePel(51.5, 8), Rgb(shd.clrLight));
    // The text in the dark companion, inside the box and not beyond it.
    EXPECT_GT(CountDatePels(2, 3, 50, 14.5, Rgb(shd.clrDark)), 40);
    EXPECT_EQ(CountDatePels(52.3, 1, 53.3, 15, Rgb(shd.clrDark)), 0) << "text runs out to the right";
    EXPECT_EQ(CountDatePels(1, 16.3, 51, 16.9, Rgb(shd.clrDark)), 0) << "text runs out at the top";
  }
}

}  // namespace
}  // namespace facetest
