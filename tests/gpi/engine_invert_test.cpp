// The inverting mix: every pel a primitive touches is inverted once, so the
// same drawing done twice restores every pel.
#include <gtest/gtest.h>

#include "picture.h"
#include "pm/gpi.h"

namespace tavro::gpi::test {
namespace {

// Something to invert over: rings, a disc, tick strokes and text.
void DrawFace(PresentationSpace& ps) {
  MATRIXLF face = Matrix(1, 0, 0, 1, 100, 100);
  ps.setModelTransform(9, &face, TRANSFORM_REPLACE);
  const LONG colours[] = {CLR_DARKCYAN, CLR_CYAN, CLR_PALEGRAY, CLR_DARKBLUE, CLR_YELLOW};
  for (int i = 0; i < 5; ++i) {
    ps.setColor(colours[i]);
    ps.setCurrentPosition({i - 2, 2 - i});
    ps.beginPath(1);
    // Under the alternate rule a point inside both circles counts as outside, so just the band
    // between them is painted: radii 86 to 95 for i = 0, 90 to 99 for i = 4.
    ps.fullArc(DRO_OUTLINE, MAKEFIXED(86 + i, 0));
    ps.fullArc(DRO_OUTLINE, MAKEFIXED(95 + i, 0));
    ps.closeFigure();
    ps.endPath();
    ps.fillPath(1, FPATH_ALTERNATE);
  }
  ps.setColor(CLR_CYAN);
  ps.setCurrentPosition({0, 0});
  ps.fullArc(DRO_OUTLINEFILL, MAKEFIXED(80, 0));
  ps.setColor(CLR_DARKPINK);
  for (int k = 0; k < 60; ++k) {
    MATRIXLF m = DialMatrix(k);
    ps.setModelTransform(9, &m, TRANSFORM_REPLACE);
    ps.setCurrentPosition({0, 83});
    POINTL to{0, 85};
    ps.box(DRO_FILL, to, 0, 0);
  }
  // The last tick left the matrix of k = 59 in place; without this the text would come out tilted.
  ps.setModelTransform(9, &face, TRANSFORM_REPLACE);
  ps.setColor(CLR_BLACK);
  ps.setCharMode(CM_MODE3);
  ps.setCurrentPosition({-40, -40});
  ps.charString(8, const_cast<char*>("12/31/99"));
}

// Sets the transform, mix and start point itself, so a second call with the same k covers the same
// pels, and puts the mix back to overpaint for whatever follows.
void DrawSecondHand(PresentationSpace& ps, int k) {
  MATRIXLF m = DialMatrix(k);
  ps.setModelTransform(9, &m, TRANSFORM_REPLACE);
  ps.setMix(FM_INVERT);
  POINTL hand[2] = {{0, -15}, {0, 74}};
  ps.setCurrentPosition(hand[0]);
  // The list repeats the start point, so the first segment has no length; it must not invert the
  // starting pel a second time.
  ps.polyLine(2, hand);
  ps.setMix(FM_OVERPAINT);
}

struct Viewport {
  int width, height;
};

class InvertAtEveryDialAngle : public ::testing::TestWithParam<Viewport> {};

TEST_P(InvertAtEveryDialAngle, DrawingTheSecondHandTwiceRestoresEveryPel) {
  Viewport v = GetParam();
  Picture pic(v.width, v.height);
  auto ps = MicroPs(pic, 200);
  ps->setPageViewport({0, 0, v.width, v.height});
  DrawFace(*ps);
  const Picture face = pic;
  for (int k = 0; k < 60; ++k) {
    DrawSecondHand(*ps, k);
    std::vector<Point> changed = pic.changedFrom(face);
    ASSERT_FALSE(changed.empty()) << "k " << k;
    // A one-pel line: one pel per step, none missing, none inverted back.
    Rect b = BoundsOf(changed);
    // Bounds exclude their right and top edges, so the longer side counts the steps. At 200 by 200
    // and k = 0 the hand runs from row 85 to row 174: 90 pels in a box 1 by 90.
    ASSERT_EQ(static_cast<int>(changed.size()), std::max(b.width(), b.height())) << "k " << k;
    for (Point p : changed) ASSERT_EQ(pic.at(p.x, p.y), face.at(p.x, p.y) ^ 0xFFFFFFu) << "k " << k;
    DrawSecondHand(*ps, k);
    ASSERT_EQ(pic.pels, face.pels) << "k " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Viewports, InvertAtEveryDialAngle,
                         ::testing::Values(Viewport{200, 200}, Viewport{800, 800}, Viewport{300, 170},
                                           Viewport{57, 61}));

TEST(EngineInvert, EveryPrimitiveInvertedTwiceRestoresThePicture) {
  Picture pic(300, 300);
  auto ps = MicroPs(pic, 200);
  ps->setPageViewport({0, 0, 300, 300});
  DrawFace(*ps);
  const Picture face = pic;
  MATRIXLF tilt = DialMatrix(7);
  POINTL star[6] = {{0, 60}, {35, -50}, {-55, 20}, {55, 20}, {-35, -50}, {0, 60}};
  auto drawAll = [&] {
    ps->setModelTransform(9, &tilt, TRANSFORM_REPLACE);
    ps->setMix(FM_INVERT);
    ps->setCurrentPosition(star[5]);
    ps->polyLine(6, star);  // closed and self-crossing
    ps->setCurrentPosition({-20, -20});
    POINTL corner{30, 10};
    ps->box(DRO_OUTLINEFILL, corner, 0, 0);
    ps->box(DRO_OUTLINE, corner, 0, 0);
    ps->setCurrentPosition({10, 40});
    ps->fullArc(DRO_OUTLINEFILL, MAKEFIXED(25, 0));
    ps->setCharMode(CM_MODE3);
    ps->charString(5, const_cast<char*>("Tavro"));
    // The string has moved the current position by its advance, so both circles are centred where
    // the text ended, the same point on each call.
    ps->beginPath(1);
    ps->fullArc(DRO_OUTLINE, MAKEFIXED(30, 0));
    ps->fullArc(DRO_OUTLINE, MAKEFIXED(50, 0));
    ps->endPath();
    ps->fillPath(1, FPATH_ALTERNATE);
    ps->setMix(FM_OVERPAINT);
  };
  drawAll();
  // Guards the last check, which would also hold if nothing had been drawn.
  EXPECT_NE(pic.pels, face.pels);
  drawAll();
  EXPECT_EQ(pic.pels, face.pels);
}

}  // namespace
}  // namespace tavro::gpi::test
