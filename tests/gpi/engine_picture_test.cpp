// Draws a small clock face with every primitive into a PNG to look at:
// shaded rings, a disc, bevelled and minor ticks, a date window with text,
// hands and an inverted second hand.
#include <gtest/gtest.h>

#include "picture.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::gpi::test {
namespace {

// Paints two sheets that are mainly judged by eye, with a few pel checks to catch a blank or
// misplaced picture. DrawClock builds the face from back to front, so the order of its calls
// decides what stays visible. Ring and Facet fill path 1 under whatever model transform the caller
// has set, while Hand replaces the transform with its own dial position. All three change the
// current colour and leave it changed, so code after them sets its own. The second test draws text
// in pels and lays out a readout from a measured extent.
void Ring(PresentationSpace& ps, POINTL c, int inner, int outer, LONG colour) {
  ps.setColor(colour);
  ps.setCurrentPosition(c);
  ps.beginPath(1);
  ps.fullArc(DRO_OUTLINE, MAKEFIXED(inner, 0));
  ps.fullArc(DRO_OUTLINE, MAKEFIXED(outer, 0));
  ps.closeFigure();
  ps.endPath();
  ps.fillPath(1, FPATH_ALTERNATE);
}

// The caller's transform places the facet. The position set inside the path starts the figure,
// three lines follow, and closing it supplies the fourth side.
void Facet(PresentationSpace& ps, const POINTL (&pts)[4], LONG colour) {
  ps.setColor(colour);
  ps.beginPath(1);
  ps.setCurrentPosition(pts[0]);
  ps.polyLine(3, const_cast<POINTL*>(&pts[1]));
  ps.closeFigure();
  ps.endPath();
  ps.fillPath(1, FPATH_ALTERNATE);
}

// The fifth outline point must repeat the first: that closes the figure without a close call and
// makes the edge run all the way round. The edge is drawn after the fill, which would otherwise
// cover its inner half.
void Hand(PresentationSpace& ps, int k, const POINTL (&outline)[5], LONG fill, LONG edge) {
  MATRIXLF m = DialMatrix(k);
  ps.setModelTransform(9, &m, TRANSFORM_REPLACE);
  ps.setColor(fill);
  ps.beginPath(1);
  ps.setCurrentPosition(outline[0]);
  ps.polyLine(5, const_cast<POINTL*>(outline));
  ps.endPath();
  ps.fillPath(1, FPATH_ALTERNATE);
  ps.setColor(edge);
  ps.setCurrentPosition(outline[0]);
  ps.polyLine(5, const_cast<POINTL*>(outline));
}

void DrawClock(Picture& pic) {
  auto ps = MicroPs(pic, 200);
  ps->setPageViewport({0, 0, pic.width, pic.height});
  RECTL all{0, 0, pic.width, pic.height};
  ps->fillRect(all, CLR_DARKCYAN);
  MATRIXLF face = Matrix(1, 0, 0, 1, 100, 100);
  ps->setModelTransform(9, &face, TRANSFORM_REPLACE);
  // Each ring covers part of those before it, leaving slivers as highlight and shadow. The dark
  // ring moved by (-3, 3) reaches about 97 towards the upper left but about 89 towards the lower
  // right, where the disc of radius 91 hides it.
  Ring(*ps, {1, -1}, 95, 99, CLR_DARKCYAN);
  Ring(*ps, {-2, 2}, 95, 98, CLR_WHITE);
  Ring(*ps, {1, -1}, 88, 94, CLR_WHITE);
  Ring(*ps, {-3, 3}, 86, 93, CLR_DARKCYAN);
  Ring(*ps, {0, 0}, 94, 98, CLR_CYAN);
  ps->setColor(CLR_CYAN);
  ps->setCurrentPosition({0, 0});
  ps->fullArc(DRO_OUTLINEFILL, MAKEFIXED(91, 0));

  // The date window inside the face: shifted, then scaled by 2.
  MATRIXLF shift = Matrix(1, 0, 0, 1, 24, 23), scale = Matrix(2, 0, 0, 2, 0, 0);
  ps->setModelTransform(9, &shift, TRANSFORM_REPLACE);
  // TRANSFORM_ADD applies the scale after the shift, so the shift is doubled too: the text start
  // (2, 3) becomes (26, 26) and then page point (52, 52).
  ps->setModelTransform(9, &scale, TRANSFORM_ADD);
  ps->setColor(CLR_DARKCYAN);
  ps->setCharMode(CM_MODE3);
  ps->setCurrentPosition({2, 3});
  ps->charString(8, const_cast<char*>("12/31/99"));
  // Both bevels start at (0, 0) and share the corners (52, 16), (51, 15) and (1, 1). This one is a
  // band one unit wide along the left and top, the next runs along the bottom and right; scaled,
  // each is two page units wide.
  POINTL ul[5] = {{0, 16}, {52, 16}, {51, 15}, {1, 15}, {1, 1}};
  POINTL lr[5] = {{52, 0}, {52, 16}, {51, 15}, {51, 1}, {1, 1}};
  ps->setCurrentPosition({0, 0});
  ps->beginPath(1);
  ps->polyLine(5, ul);
  ps->closeFigure();
  ps->endPath();
  ps->fillPath(1, FPATH_ALTERNATE);
  ps->setColor(CLR_WHITE);
  ps->setCurrentPosition({0, 0});
  ps->beginPath(1);
  ps->polyLine(5, lr);
  ps->closeFigure();
  ps->endPath();
  ps->fillPath(1, FPATH_ALTERNATE);

  const POINTL hour[5] = {{6, 0}, {0, 62}, {-6, 0}, {0, -14}, {6, 0}};
  const POINTL minute[5] = {{5, 0}, {0, 77}, {-5, 0}, {0, -14}, {5, 0}};
  // One position is 6 degrees, or 12 minutes of the hour hand. The pair reads 3:47: 3 * 5 + 47 /
  // 12 = 18 in whole steps.
  Hand(*ps, 18, hour, CLR_DARKPINK, CLR_DARKBLUE);
  Hand(*ps, 47, minute, CLR_DARKPINK, CLR_DARKBLUE);

  // Four trapezoids around an upright bar, in order the end nearer the centre, the left side, the
  // outer end and the right side. The first two are painted light, the others dark.
  const POINTL facets[4][4] = {{{-3, 81}, {-1, 83}, {1, 83}, {3, 81}},
                               {{-3, 81}, {-1, 83}, {-1, 88}, {-3, 89}},
                               {{-3, 89}, {-1, 88}, {1, 88}, {3, 89}},
                               {{3, 89}, {1, 88}, {1, 83}, {3, 81}}};
  for (int k = 0; k < 60; ++k) {
    MATRIXLF m = DialMatrix(k);
    ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
    if (k % 5 == 0) {
      for (int j = 0; j < 4; ++j) Facet(*ps, facets[j], j < 2 ? CLR_WHITE : CLR_DARKPINK);
      ps->setColor(CLR_PINK);
      ps->setCurrentPosition({-1, 83});
      POINTL top{1, 87};
      ps->box(DRO_FILL, top, 0, 0);
    } else {
      ps->setColor(CLR_DARKCYAN);
      ps->setCurrentPosition({0, 83});
      POINTL to{0, 85};
      ps->box(DRO_FILL, to, 0, 0);
    }
  }
  MATRIXLF m = DialMatrix(30);
  ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
  ps->setMix(FM_INVERT);
  POINTL second[2] = {{0, -15}, {0, 74}};
  ps->setCurrentPosition(second[0]);
  ps->polyLine(2, second);
}

TEST(EnginePicture, ClockFaceForInspection) {
  for (int size : {200, 400}) {
    Picture pic(size, size);
    DrawClock(pic);
    pic.writePng("gpi_clock_" + std::to_string(size) + ".png");
    // Spot checks: the centre is the face colour, a corner the background.
    EXPECT_EQ(pic.at(0, 0), 0x008080u);
    // Page point (125, 125) at both sizes: inside the disc, above the date window and clear of the
    // hands.
    EXPECT_EQ(pic.at(size / 2 + size / 8, size / 2 + size / 8), 0x00FFFFu);
  }
}

// Dialog-sized text, a digital readout cell by cell, and code page 850.
TEST(EnginePicture, TextSheetForInspection) {
  Picture pic(420, 260);
  auto ps = PelsPs(pic);
  RECTL all{0, 0, 420, 260};
  ps->fillRect(all, SYSCLR_DIALOGBACKGROUND);
  RECTL line{10, 230, 410, 250};
  ps->drawText(-1, const_cast<char*>("~Set   Cancel   Help   Date & Time"), line, SYSCLR_WINDOWTEXT,
               SYSCLR_DIALOGBACKGROUND, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
  RECTL cp850{10, 205, 410, 225};
  ps->drawText(-1, const_cast<char*>("\x8E\x99\x9A \x84\x94\x81\xE1 \x90\x82\x8A \xA5\xA4 \x9C\xBE \xC9\xCD\xBB \xB0\xB1\xB2\xDB"), cp850,
               CLR_DARKBLUE, CLR_WHITE, DT_LEFT | DT_VCENTER);
  // A 330 by 120 readout, time band 240 wide: box 40+8000/65536 by 80.
  RECTL band{0, 40, 240, 160}, amPm{240, 40, 330, 160};
  RECTL panel{0, 40, 330, 160};
  ps->fillRect(panel, CLR_DARKCYAN);
  ps->setCharMode(CM_MODE3);
  ps->setCharBox({MAKEFIXED(40, 8000), MAKEFIXED(80, 0)});
  // DT_QUERYEXTENT overwrites the rectangle with the measured box, so band is kept for the cells'
  // height.
  RECTL extent = band;
  ps->drawText(8, const_cast<char*>("10:15:42"), extent, CLR_DARKPINK, CLR_DARKCYAN, DT_CENTER | DT_VCENTER | DT_QUERYEXTENT);
  // The remainder is dealt out one pel at a time from the left. An extent 195 wide gives cell 24
  // and extra 3: three cells of 25, then five of 24.
  LONG cell = (extent.xRight - extent.xLeft) / 8, extra = (extent.xRight - extent.xLeft) % 8, x = extent.xLeft;
  const char* time = "10:15:42";
  for (int i = 0; i < 8; ++i) {
    RECTL r{x + 1, band.yBottom, x + 1 + cell + (extra > 0 ? 1 : 0), band.yTop};
    if (extra > 0) --extra;
    // Colon cells give up three pels and digit cells gain one. Six digits and two colons cancel
    // out (6 - 6 = 0), so the row grows just by the one-pel gap before each cell.
    r.xRight += time[i] == ':' ? -3 : 1;
    x = r.xRight;
    ps->drawText(1, const_cast<char*>(time + i), r, CLR_DARKPINK, CLR_DARKCYAN, DT_CENTER | DT_VCENTER);
  }
  ps->drawText(2, const_cast<char*>("AM"), amPm, CLR_DARKPINK, CLR_DARKCYAN, DT_CENTER | DT_VCENTER);
  ps->setCharBox({MAKEFIXED(8, 0), MAKEFIXED(8, 0)});
  RECTL tiny{10, 10, 200, 30};
  ps->drawText(-1, const_cast<char*>("tiny 8 pel text 12:34"), tiny, CLR_BLACK, CLR_WHITE, DT_LEFT | DT_VCENTER);
  pic.writePng("gpi_text.png");
  EXPECT_NE(pic.at(5, 5), pic.at(5, 100));
}

}  // namespace
}  // namespace tavro::gpi::test
