// Areas, boxes and lines of the graphics engine, drawn into plain images:
// where the pels land under transforms and viewports, and which pels change.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "picture.h"
#include "pm/gpi.h"
#include "pm/win.h"
#include "platform/base/error.h"

namespace tavro::gpi::test {
namespace {

void FillRing(PresentationSpace& ps, POINTL centre, int inner, int outer) {
  ps.setCurrentPosition(centre);
  ps.beginPath(1);
  ps.fullArc(DRO_OUTLINE, MAKEFIXED(inner, 0));
  ps.fullArc(DRO_OUTLINE, MAKEFIXED(outer, 0));
  ps.closeFigure();
  ps.endPath();
  ps.fillPath(1, FPATH_ALTERNATE);
}

double Radius(int x, int y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

TEST(EngineArea, RingFilledWithTheAlternateRuleLeavesItsInnerDiscAlone) {
  // A 200-unit page on 400 pels: two pels per unit.
  Picture pic(400, 400);
  auto ps = MicroPs(pic, 200);
  ps->setPageViewport({0, 0, 400, 400});
  ps->setColor(CLR_BLUE);
  FillRing(*ps, {100, 100}, 50, 80);
  // The centre is page (100, 100) = pels (200, 200); the ring runs from 100 to 160 pels.
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      double r = Radius(x, y, 200, 200);
      if (r < 99 || r > 161) {
        EXPECT_EQ(pic.at(x, y), kWhite) << x << "," << y;
      } else if (r > 101 && r < 159) {
        EXPECT_EQ(pic.at(x, y), 0x0000FFu) << x << "," << y;
      }
    }
  }
}

TEST(EngineArea, WindingRuleFillsTheInnerDiscToo) {
  Picture pic(200, 200);
  auto ps = MicroPs(pic, 200);
  ps->setCurrentPosition({100, 100});
  ps->beginPath(1);
  ps->fullArc(DRO_OUTLINE, MAKEFIXED(30, 0));
  ps->fullArc(DRO_OUTLINE, MAKEFIXED(60, 0));
  ps->endPath();
  ps->fillPath(1, FPATH_WINDING);
  EXPECT_EQ(pic.at(100, 100), kBlack);
  EXPECT_EQ(pic.at(145, 100), kBlack);
}

TEST(EngineArea, DiscOutsideAPathIsFilledAndOutlined) {
  Picture pic(200, 200);
  auto ps = MicroPs(pic, 200);
  ps->setColor(CLR_RED);
  ps->setCurrentPosition({100, 100});
  EXPECT_EQ(ps->fullArc(DRO_OUTLINEFILL, MAKEFIXED(80, 0)), GPI_OK);
  // Radius 80 about (100, 100): the extremes are on the disc, one pel further is not.
  for (auto [x, y] : {std::pair{100, 100}, {20, 100}, {180, 100}, {100, 20}, {100, 180}})
    EXPECT_EQ(pic.at(x, y), 0xFF0000u) << x << "," << y;
  for (auto [x, y] : {std::pair{19, 100}, {181, 100}, {100, 19}, {100, 181}, {42, 42}})
    EXPECT_EQ(pic.at(x, y), kWhite) << x << "," << y;
}

TEST(EngineArea, FilledBoxIncludesItsEdgesUnderAScaledViewport) {
  // x scaled by 2 and moved by 10, y scaled by 1 and moved by 20.
  Picture pic(500, 300);
  auto ps = MicroPs(pic, 200);
  ps->setPageViewport({10, 20, 410, 220});
  ps->setColor(CLR_DARKGREEN);
  ps->setCurrentPosition({50, 50});
  POINTL corner{100, 150};
  ps->box(DRO_FILL, corner, 0, 0);
  Picture white(500, 300);
  Rect drawn = BoundsOf(pic.changedFrom(white));
  EXPECT_EQ(drawn, (Rect{110, 70, 211, 171}));  // pels 110..210 by 70..170
  EXPECT_EQ(pic.at(110, 70), 0x008000u);
  EXPECT_EQ(pic.at(210, 170), 0x008000u);
}

// A zero-width box drawn at every dial position is a stroke one pel wide:
// one pel per step along its major axis, no gaps, never vanishing.
TEST(EngineArea, ZeroWidthBoxIsAOnePelLineAtEveryAngle) {
  for (int viewport : {200, 800}) {
    for (int k = 0; k < 60; ++k) {
      Picture pic(viewport, viewport);
      auto ps = MicroPs(pic, 200);
      ps->setPageViewport({0, 0, viewport, viewport});
      MATRIXLF m = DialMatrix(k);
      ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
      ps->setCurrentPosition({0, 83});
      POINTL to{0, 85};
      ps->box(DRO_FILL, to, 0, 0);
      std::vector<Point> pels = pic.changedFrom(Picture(viewport, viewport));
      ASSERT_FALSE(pels.empty()) << "k " << k;
      Rect b = BoundsOf(pels);
      int steps = std::max(b.width(), b.height());
      EXPECT_EQ(static_cast<int>(pels.size()), steps) << "k " << k << " viewport " << viewport;
      // The stroke lies along the radius at the dial angle.
      double scale = viewport / 200.0, angle = k * 6 * M_PI / 180;
      double cx = 100 * scale + 84 * scale * std::sin(angle), cy = 100 * scale + 84 * scale * std::cos(angle);
      EXPECT_NEAR((b.xLeft + b.xRight - 1) / 2.0, cx, 1.0) << "k " << k;
      EXPECT_NEAR((b.yBottom + b.yTop - 1) / 2.0, cy, 1.0) << "k " << k;
    }
  }
}

TEST(EngineArea, TransformAddAppliesTheGivenMatrixAfterTheCurrentOne) {
  Picture pic(400, 400);
  auto ps = MicroPs(pic, 200);
  ps->setPageViewport({0, 0, 400, 400});
  // Shift by (15, -17), then scale by 2.5: (x, y) -> ((x + 15) 2.5, (y - 17) 2.5).
  MATRIXLF shift = Matrix(1, 0, 0, 1, 15, -17);
  MATRIXLF scale{MAKEFIXED(2, 0x8000), 0, 0, 0, MAKEFIXED(2, 0x8000), 0, 0, 0, 1};
  ps->setModelTransform(9, &shift, TRANSFORM_REPLACE);
  ps->setModelTransform(9, &scale, TRANSFORM_ADD);
  MATRIXLF got{};
  ps->queryModelTransform(9, &got);
  EXPECT_EQ(got.fxM11, MAKEFIXED(2, 0x8000));
  EXPECT_EQ(got.fxM22, MAKEFIXED(2, 0x8000));
  EXPECT_EQ(got.lM31, 38);  // 37.5, rounded
  EXPECT_EQ(got.lM32, -42);  // -42.5, rounded
  // Box (5, 20)-(25, 30) lands on page (50, 7.5)-(100, 32.5): pels (100, 15)-(200, 65).
  ps->setCurrentPosition({5, 20});
  POINTL corner{25, 30};
  ps->box(DRO_FILL, corner, 0, 0);
  Rect drawn = BoundsOf(pic.changedFrom(Picture(400, 400)));
  EXPECT_EQ(drawn, (Rect{100, 15, 201, 66}));
}

TEST(EngineArea, ShadowMatrixAddedAfterARotationMovesTheShapeOnThePage) {
  Picture pic(200, 200);
  auto ps = MicroPs(pic, 200);
  MATRIXLF rot = DialMatrix(15);  // 3 o'clock
  MATRIXLF shadow = Matrix(1, 0, 0, 1, 3, -3);
  ps->setModelTransform(9, &rot, TRANSFORM_REPLACE);
  ps->setModelTransform(9, &shadow, TRANSFORM_ADD);
  // The tip (0, 74) of a stroke lands at page (174, 100) + (3, -3).
  ps->setCurrentPosition({0, 70});
  POINTL tip{0, 74};
  ps->line(tip);
  Rect drawn = BoundsOf(pic.changedFrom(Picture(200, 200)));
  EXPECT_EQ(drawn, (Rect{173, 97, 178, 98}));
}

TEST(EngineArea, InvalidMatrixElementsAreRefusedAndChangeNothing) {
  Picture pic(10, 10);
  auto ps = MicroPs(pic, 200);
  MATRIXLF bad = Matrix(1, 0, 0, 1, 5, 5);
  bad.lM33 = 0;
  TakeLastError();
  EXPECT_FALSE(ps->setModelTransform(9, &bad, TRANSFORM_REPLACE));
  EXPECT_EQ(TakeLastError(), static_cast<ERRORID>(PMERR_INV_MATRIX_ELEMENT));
  MATRIXLF got{};
  ps->queryModelTransform(9, &got);
  EXPECT_EQ(got.lM31, 0);
  EXPECT_EQ(got.fxM11, MAKEFIXED(1, 0));
  EXPECT_FALSE(ps->setModelTransform(9, &bad, 7));
}

TEST(EngineArea, PolyLineEndsAtItsLastPointAndClosedFiguresReturnToTheirStart) {
  Picture pic(50, 50);
  auto ps = MicroPs(pic, 50);
  POINTL pts[3] = {{10, 10}, {20, 10}, {20, 30}};
  ps->setCurrentPosition({0, 0});
  ps->polyLine(3, pts);
  EXPECT_EQ(ps->currentPosition().x, 20);
  EXPECT_EQ(ps->currentPosition().y, 30);
  ps->beginPath(1);
  ps->polyLine(3, pts);
  ps->closeFigure();
  EXPECT_EQ(ps->currentPosition().x, 20);  // the figure began at (20, 30)
  EXPECT_EQ(ps->currentPosition().y, 30);
  ps->endPath();
  EXPECT_EQ(ps->fillPath(1, FPATH_ALTERNATE), GPI_OK);
}

TEST(EngineArea, PathCallsOutOfOrderAreRefused) {
  Picture pic(10, 10);
  auto ps = MicroPs(pic, 10);
  TakeLastError();
  EXPECT_FALSE(ps->endPath());
  EXPECT_EQ(TakeLastError(), static_cast<ERRORID>(PMERR_PATH_NOT_OPEN));
  EXPECT_EQ(ps->fillPath(1, FPATH_ALTERNATE), GPI_ERROR);
  EXPECT_TRUE(ps->beginPath(1));
  EXPECT_FALSE(ps->beginPath(1));
  EXPECT_EQ(TakeLastError(), static_cast<ERRORID>(PMERR_PATH_ALREADY_OPEN));
  EXPECT_EQ(ps->fillPath(1, FPATH_ALTERNATE), GPI_ERROR);
  EXPECT_FALSE(ps->beginPath(2));
}

TEST(EngineArea, DamageIsWhatWasDrawnAnAreaAsItsRowsALineAsAChainOfRuns) {
  Picture pic(100, 100);
  MemorySink* sink = nullptr;
  auto ps = MicroPs(pic, 100, &sink);
  ps->setCurrentPosition({50, 50});
  ps->fullArc(DRO_OUTLINEFILL, MAKEFIXED(20, 0));
  // The disc: a run for each row it changed, together its box and
  // exactly its pels.
  const std::size_t discRuns = sink->damaged().size();
  Rect disc;
  long discPels = 0;
  for (std::size_t i = 0; i < discRuns; ++i) {
    const Rect& r = sink->damaged()[i];
    disc = disc.unite(r);
    discPels += long{r.width()} * r.height();
  }
  EXPECT_EQ(disc, (Rect{30, 30, 71, 71}));
  EXPECT_EQ(discPels, static_cast<long>(pic.changedFrom(Picture(100, 100)).size()));
  ps->setCurrentPosition({3, 7});
  POINTL to{40, 90};
  ps->line(to);
  ASSERT_GT(sink->damaged().size(), discRuns);
  // The diagonal line: runs of neighbouring pels whose boxes together span
  // the line and cover a small part of the box around it.
  Rect line;
  long pels = 0;
  for (std::size_t i = discRuns; i < sink->damaged().size(); ++i) {
    const Rect& r = sink->damaged()[i];
    line = line.unite(r);
    pels += long{r.width()} * r.height();
  }
  EXPECT_EQ(line, (Rect{3, 7, 41, 91}));
  EXPECT_LT(pels, long{line.width()} * line.height() / 4);
}

TEST(EngineArea, DrawingStaysInsideTheClipAndDamageCoversWhatChanged) {
  Picture pic(100, 100);
  MemorySink* sink = nullptr;
  auto ps = MicroPs(pic, 100, &sink);
  Region clip;
  clip.add({10, 10, 40, 90});
  clip.add({60, 10, 90, 90});
  sink->setClip(clip);
  ps->setCurrentPosition({0, 50});
  POINTL to{99, 50};
  ps->line(to);
  ps->setCurrentPosition({50, 50});
  ps->fullArc(DRO_FILL, MAKEFIXED(20, 0));
  std::vector<Point> changed = pic.changedFrom(Picture(100, 100));
  ASSERT_FALSE(changed.empty());
  for (Point p : changed) EXPECT_TRUE(clip.contains(p)) << p.x << "," << p.y;
  // The line's damage is its visible pels: nothing of the gap between the
  // two clip rectangles.
  ASSERT_GE(sink->damaged().size(), 2u);
  for (const Rect& r : sink->damaged()) {
    if (r.height() == 1) {
      EXPECT_TRUE(r.intersect(Rect{40, 0, 60, 100}).empty()) << r.xLeft << ".." << r.xRight;
    }
  }
  Rect all;
  for (const Rect& r : sink->damaged()) {
    EXPECT_EQ(r.intersect(clip.bounds()), r);
    all = all.unite(r);
  }
  EXPECT_EQ(all.unite(BoundsOf(changed)), all);
}

TEST(EngineArea, DegenerateViewportsAndHugeCoordinatesDrawWithoutHarm) {
  Picture pic(64, 64);
  auto ps = MicroPs(pic, 200);
  for (RECTL vp : {RECTL{0, 0, 0, 0}, RECTL{30, 30, 10, 10}, RECTL{-5, 2, -5, 60}}) {
    ps->setPageViewport(vp);
    ps->setCurrentPosition({100, 100});
    ps->fullArc(DRO_OUTLINEFILL, MAKEFIXED(91, 0));
    POINTL far{2000000000, -2000000000};
    ps->line(far);
    ps->box(DRO_FILL, far, 0, 0);
    ps->charString(4, const_cast<char*>("Text"));
  }
  // The space is left sound: with a plain viewport again it draws what a
  // fresh one draws.
  auto drawBox = [](PresentationSpace& space) {
    space.setPageViewport({0, 0, 64, 64});
    space.setColor(CLR_BLUE);
    space.setCurrentPosition({20, 20});
    POINTL corner{180, 180};
    space.box(DRO_FILL, corner, 0, 0);
  };
  drawBox(*ps);
  Picture fresh(64, 64);
  drawBox(*MicroPs(fresh, 200));
  for (int y = 8; y < 56; ++y)
    for (int x = 8; x < 56; ++x) EXPECT_EQ(pic.at(x, y), fresh.at(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace tavro::gpi::test
