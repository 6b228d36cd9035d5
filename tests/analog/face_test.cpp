// The face as painted: rim crescents, face and centre colours, major tick
// facets, minor tick strokes and the tick rule.
#include <cmath>

#include "face_fixture.h"

namespace facetest {
namespace {

class FacePaintTest : public FaceTest {
 protected:
  void SetUp() override {
    FaceTest::SetUp();
    SizeClient(802, 802);  // four pels to a page unit
    Paint();
  }
  // A point at radius r from the face centre toward dial position k.
  std::uint32_t AtRadius(double r, double k) const {
    double theta = k * 6.0 * M_PI / 180.0;
    return PagePel(100 + r * std::sin(theta), 100 + r * std::cos(theta));
  }
};

constexpr double kUpperLeft = 52.5;   // 315 degrees
constexpr double kLowerRight = 22.5;  // 135 degrees

TEST_F(FacePaintTest, RimIsRaisedAndFaceSunken) {
  ASSERT_NE(Rgb(shdFace.clrLight), Rgb(shdFace.clrBase)) << "the test colours need distinct companions";
  ASSERT_NE(Rgb(shdFace.clrDark), Rgb(shdFace.clrBase));
  // Outside the rim: light toward the upper left, dark toward the lower right.
  EXPECT_EQ(AtRadius(99.2, kUpperLeft), Rgb(shdFace.clrLight));
  EXPECT_EQ(AtRadius(99.2, kLowerRight), Rgb(shdFace.clrDark));
  // Inside it the reverse.
  EXPECT_EQ(AtRadius(92.5, kUpperLeft), Rgb(shdFace.clrDark));
  EXPECT_EQ(AtRadius(92.5, kLowerRight), Rgb(shdFace.clrLight));
  // The rim itself, the face between the ticks, the centre, the background.
  for (double k : {0.0, 7.5, 15.0, 22.5, 30.0, 37.5, 45.0, 52.5}) EXPECT_EQ(AtRadius(96, k), Rgb(shdFace.clrBase)) << k;
  for (double k : {7.5, 22.5, 37.5, 52.5}) EXPECT_EQ(AtRadius(102, k), Rgb(prefs.clrBackground)) << k;
  EXPECT_EQ(AtRadius(87.5, 2.5), Rgb(shdFace.clrBase));   // face, between two minor ticks
  EXPECT_EQ(AtRadius(60, 37.5), Rgb(shdFace.clrBase));    // centre disc, away from the hands
  EXPECT_EQ(PagePel(2, 2), Rgb(prefs.clrBackground));     // corner of the client
}

TEST_F(FacePaintTest, MajorTickFacetsAreLitFromTheUpperLeft) {
  // Sample points inside the four facets (inner, left, outer, right) and
  // the flat top, in face coordinates of the 12 o'clock tick.
  const double kFacet[4][2] = {{0, 82}, {-2, 85}, {0, 88.5}, {2, 85}};
  struct Case {
    int k;
    LONG shade[4];
  };
  const Case kCases[] = {
      {0, {shdTicks.clrDark, shdTicks.clrLight, shdTicks.clrLight, shdTicks.clrDark}},
      {15, {shdTicks.clrLight, shdTicks.clrLight, shdTicks.clrDark, shdTicks.clrDark}},
  };
  ASSERT_NE(Rgb(shdTicks.clrLight), Rgb(shdTicks.clrDark));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.k);
    for (int j = 0; j < 4; j++)
      EXPECT_EQ(FacePel(kFacet[j][0], kFacet[j][1], c.k), Rgb(c.shade[j])) << "facet " << j;
    EXPECT_EQ(FacePel(0, 85, c.k), Rgb(shdTicks.clrBase)) << "top";
    EXPECT_EQ(FacePel(0, 87.5, c.k), Rgb(shdTicks.clrBase)) << "top, up to the outer facet";
  }
  // At 3 o'clock the block covers about x 181 to 189 and y 97 to 103.
  EXPECT_EQ(PagePel(185, 100), Rgb(shdTicks.clrBase));
  EXPECT_EQ(PagePel(180.3, 100), Rgb(shdFace.clrBase));
  EXPECT_EQ(PagePel(189.7, 100), Rgb(shdFace.clrBase));
}

TEST_F(FacePaintTest, MinorTickIsAOnePelStrokeAtEveryPosition) {
  const double kPelsPerUnit = (rclViewport.xRight - rclViewport.xLeft) / 200.0;
  for (int k = 1; k < 60; k++) {
    if (k % 5 == 0) continue;
    SCOPED_TRACE(testing::Message() << "position " << k);
    double px, py;
    FaceToPage(0, 84, k, px, py);
    EXPECT_TRUE(NearPage(px, py, Rgb(shdFace.clrDark))) << "the stroke is there";
    // Two and a half pels to either side of the stroke is face again.
    double d = 2.5 / kPelsPerUnit;
    for (double side : {-d, d}) {
      FaceToPage(side, 84, k, px, py);
      EXPECT_EQ(PagePel(px, py), Rgb(shdFace.clrBase)) << "beside it, " << side;
    }
    // It runs from radius 83 to 85 only.
    EXPECT_EQ(FacePel(0, 81.8, k), Rgb(shdFace.clrBase));
    EXPECT_EQ(FacePel(0, 86.2, k), Rgb(shdFace.clrBase));
  }
}

TEST(TickRule, PreferenceAndMinimizedStateDecide) {
  struct Case {
    USHORT usPref;
    bool fShown, fShownMinimized;
  };
  const Case kCases[] = {
      {TICKS_ALWAYS, true, true}, {TICKS_NOTICONIC, true, false}, {TICKS_NEVER, false, false},
      {0, false, false},          {3, false, false},              {0xFFFF, false, false},
  };
  for (const Case& c : kCases) {
    fMinimized = 0;
    EXPECT_EQ(TicksShown(c.usPref) != FALSE, c.fShown) << c.usPref;
    fMinimized = SWP_MINIMIZE;
    EXPECT_EQ(TicksShown(c.usPref) != FALSE, c.fShownMinimized) << c.usPref;
  }
  fMinimized = 0;
}

TEST_F(FacePaintTest, TickPreferencesChooseWhatAPaintDraws) {
  struct Case {
    USHORT usMajor, usMinor;
    bool fMajor, fMinor;
  };
  const Case kCases[] = {
      {TICKS_ALWAYS, TICKS_ALWAYS, true, true},   {TICKS_NOTICONIC, TICKS_NOTICONIC, true, true},
      {TICKS_NEVER, TICKS_ALWAYS, false, true},   {TICKS_ALWAYS, TICKS_NEVER, true, false},
      {3, 0, false, false},                       {7, 8, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.usMajor << " / " << c.usMinor);
    prefs.usMajorTickPref = c.usMajor;
    prefs.usMinorTickPref = c.usMinor;
    Paint();
    EXPECT_EQ(FacePel(0, 85, 0) == Rgb(shdTicks.clrBase), c.fMajor);
    double px, py;
    FaceToPage(0, 84, 1, px, py);
    EXPECT_EQ(NearPage(px, py, Rgb(shdFace.clrDark)), c.fMinor);
  }
}

}  // namespace
}  // namespace facetest
