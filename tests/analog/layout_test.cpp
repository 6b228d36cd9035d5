// The layout: client sizes and resolutions to viewport, date placement and
// scale, and the minimized flag.
#include "face_fixture.h"

namespace facetest {
namespace {

// Checks how client size, screen resolutions and display mode turn into the face's viewport, the
// date window's shift, scale and colours, and the minimized flag. The tests write their inputs to
// the program's globals first, then resize the client and read the results from other globals, so
// inputs must be in place before the layout runs. A table covers sizes on both sides of each
// placement limit; the tests after it cover what survives from one layout to the next and clients
// too small for a face.
struct LayoutCase {
  const char* what;
  int cx, cy;          // client size
  LONG lHorz, lVert;   // resolutions
  USHORT usDispMode;
  RECTL rclViewport;
  USHORT usPlace;      // DATE_* when the date is shown
  bool fMinimize = false;  // then minimized: the client is the 64 x 64 icon
};

constexpr USHORT kTime = DM_TIME | DM_ANALOG;
constexpr USHORT kDate = DM_TIME | DM_DATE | DM_ANALOG;

// Viewports run left, bottom, right, top. The comparisons in the names use the client's sides less
// 2: a height of 243 gives 241, which passes 240, while 242 gives 240 and does not. With unequal
// resolutions the face stays round in real size: 198 pels at 400 and 150 pels at 300 both come to
// about 0.5.
const LayoutCase kCases[] = {
    {"square", 202, 202, 3780, 3780, kTime, {0, 1, 200, 199}, 0},
    {"square with date inside", 202, 202, 3780, 3780, kDate, {0, 1, 200, 199}, DATE_INSIDE},
    {"tall, the width decides", 202, 302, 3780, 3780, kTime, {1, 50, 199, 250}, 0},
    {"tall with date below", 202, 302, 3780, 3780, kDate, {1, 100, 199, 300}, DATE_BELOW},
    {"240 < 240 fails: inside", 202, 242, 3780, 3780, kDate, {1, 20, 199, 220}, DATE_INSIDE},
    {"240 < 241: below", 202, 243, 3780, 3780, kDate, {1, 40, 199, 241}, DATE_BELOW},
    {"wide", 402, 202, 3780, 3780, kTime, {100, 1, 300, 199}, 0},
    {"400 < 400 fails: inside", 402, 202, 3780, 3780, kDate, {100, 1, 300, 199}, DATE_INSIDE},
    {"400 < 401: left", 403, 202, 3780, 3780, kDate, {200, 1, 401, 199}, DATE_LEFT},
    {"620 < 620 fails: left", 622, 202, 3780, 3780, kDate, {420, 1, 620, 199}, DATE_LEFT},
    {"620 < 621: left, large", 623, 202, 3780, 3780, kDate, {420, 1, 621, 199}, DATE_LEFT_LARGE},
    {"pels narrower than tall", 202, 202, 400, 300, kTime, {1, 25, 199, 175}, 0},
    {"pels wider than tall", 202, 202, 300, 400, kTime, {25, 1, 175, 199}, 0},
    {"unknown resolution: square pels", 202, 202, 0, 0, kTime, {0, 1, 200, 199}, 0},
    {"one resolution unknown", 202, 202, 3780, 0, kTime, {0, 1, 200, 199}, 0},
    {"smallest face", 5, 5, 3780, 3780, kTime, {0, 1, 3, 2}, 0},
    {"minimized", 402, 402, 3780, 3780, kTime, {0, 1, 62, 61}, 0, true},
    {"minimized with date", 402, 402, 3780, 3780, kDate, {0, 1, 62, 61}, DATE_INSIDE, true},
    {"minimized, pels narrower", 402, 402, 400, 300, kTime, {1, 8, 61, 54}, 0, true},
};

class LayoutTest : public FaceTest {};

TEST_F(LayoutTest, ClientSizesAndResolutionsGiveViewportAndDatePlacement) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.what);
    lHorzRes = c.lHorz;
    lVertRes = c.lVert;
    prefs.usDispMode = c.usDispMode;
    // No placement has this value, so finding it afterwards proves that the layout left the
    // variable alone.
    usDatePlace = 0xFFFF;
    SizeClient(c.cx, c.cy);
    if (c.fMinimize) Minimize();
    // Neighbouring cases share a client size, so the layout is run directly rather than left to
    // depend on a size change.
    TavroSize(hwndClient_);

    EXPECT_TRUE(fFaceShown);
    EXPECT_EQ(rclViewport.xLeft, c.rclViewport.xLeft);
    EXPECT_EQ(rclViewport.yBottom, c.rclViewport.yBottom);
    EXPECT_EQ(rclViewport.xRight, c.rclViewport.xRight);
    EXPECT_EQ(rclViewport.yTop, c.rclViewport.yTop);
    RECTL rclSet = {};
    GpiQueryPageViewport(hps, &rclSet);
    EXPECT_EQ(rclSet.xLeft, c.rclViewport.xLeft);
    EXPECT_EQ(rclSet.yTop, c.rclViewport.yTop);
    EXPECT_EQ(fMinimized, c.fMinimize ? SWP_MINIMIZE : 0);
    // Must come before the `continue` below, or a minimized case without a date would leave the
    // frame minimized for the next one.
    if (c.fMinimize) Restore();
    if (!(c.usDispMode & DM_DATE)) {
      EXPECT_EQ(usDatePlace, 0xFFFF) << "no date, no placement";
      continue;
    }
    ASSERT_EQ(usDatePlace, c.usPlace);
    EXPECT_EQ(matlfDateShift.lM31, adplDate[c.usPlace].tx);
    EXPECT_EQ(matlfDateShift.lM32, adplDate[c.usPlace].ty);
    EXPECT_EQ(matlfDateScale.fxM11, adplDate[c.usPlace].fxScale);
    EXPECT_EQ(matlfDateScale.fxM22, adplDate[c.usPlace].fxScale);
    // Inside, the box lies on the face and takes its shades; in the other placements it lies on
    // the background.
    const SHADES& shd = c.usPlace == DATE_INSIDE ? shdFace : shdBackground;
    EXPECT_EQ(clrDateText, shd.clrDark);
    EXPECT_EQ(clrDateUpperLeft, shd.clrDark);
    EXPECT_EQ(clrDateLowerRight, shd.clrLight);
    EXPECT_EQ(clrDateBox, shd.clrBase);
  }
}

TEST_F(LayoutTest, DatePlacementsPutTheBoxWhereTheTableSays) {
  // Date-window corners and text start through shift and scale, in page units.
  struct Place {
    USHORT usPlace;
    double x0, y0, x1, y1, xText, yText;
  };
  // The shift is added before scaling, so it counts in date-window units. Each box is 3.25 times
  // as wide as it is high (104 by 32, 130 by 40), which is why one scale serves both axes.
  const Place kPlaces[] = {
      {DATE_INSIDE, 48, 46, 152, 78, 52, 52},
      {DATE_BELOW, 37.5, -42.5, 167.5, -2.5, 42.5, -35},
      {DATE_LEFT, -198.25, 7.625, 0, 68.625, -190.625, 19.0625},
      {DATE_LEFT_LARGE, -417.375, 31.5, -7.875, 157.5, -401.625, 55.125},
  };
  for (const Place& p : kPlaces) {
    const DATEPLACE& d = adplDate[p.usPlace];
    double s = d.fxScale / 65536.0;
    EXPECT_DOUBLE_EQ((aptlDateBox[0].x + d.tx) * s, p.x0);
    EXPECT_DOUBLE_EQ((aptlDateBox[0].y + d.ty) * s, p.y0);
    EXPECT_DOUBLE_EQ((aptlDateBox[1].x + d.tx) * s, p.x1);
    EXPECT_DOUBLE_EQ((aptlDateBox[1].y + d.ty) * s, p.y1);
    EXPECT_DOUBLE_EQ((ptlDateText.x + d.tx) * s, p.xText);
    EXPECT_DOUBLE_EQ((ptlDateText.y + d.ty) * s, p.yText);
  }
}

TEST_F(LayoutTest, DateHiddenKeepsThePreviousPlacementAndColours) {
  prefs.usDispMode = kDate;
  SizeClient(202, 302);
  ASSERT_EQ(usDatePlace, DATE_BELOW);
  prefs.usDispMode = kTime;
  SizeClient(202, 202);
  EXPECT_EQ(usDatePlace, DATE_BELOW);
  EXPECT_EQ(matlfDateShift.lM32, -17);
  EXPECT_EQ(clrDateBox, shdBackground.clrBase);
  // The tall client with the date below had its bottom at 100, so 1 can only come from a new
  // layout.
  EXPECT_EQ(rclViewport.yBottom, 1) << "but the viewport is laid out afresh";
}

TEST_F(LayoutTest, MinimizedFrameSetsTheFlagAndRestoringClearsIt) {
  SizeClient(202, 202);
  EXPECT_EQ(fMinimized, 0);
  Minimize();
  EXPECT_EQ(fMinimized, SWP_MINIMIZE);
  Restore();
  EXPECT_EQ(fMinimized, 0);
  // The flag answers to minimizing alone; another window state must leave it at 0.
  WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  EXPECT_EQ(fMinimized, 0);
}

TEST_F(LayoutTest, ClientsBelowFivePelsShowNoFaceAndDrawNothing) {
  // One side below 5 is enough to lose the face, however long the other is; 5 by 5 in the table
  // above still has one.
  const int kSizes[][2] = {{4, 4}, {4, 300}, {300, 4}, {2, 2}, {1, 1}, {0, 0}, {0, 300}};
  for (auto [cx, cy] : kSizes) {
    SCOPED_TRACE(testing::Message() << cx << " x " << cy);
    prefs.usDispMode = kDate;
    SizeClient(cx, cy);
    EXPECT_FALSE(fFaceShown);
    Paint();
    SetClock(10, 16, 1);
    Tick();
    // Only the second differs from the tick before, so the update that moves just the second hand
    // is tried as well.
    SetClock(10, 16, 2);
    Tick();
    for (std::uint32_t pel : Snapshot()) ASSERT_EQ(pel, Rgb(prefs.clrBackground));
  }
}

}  // namespace
}  // namespace facetest
