// The graphics services through real windows on the headless device: the
// clock's micro presentation space, cache spaces, painting, and the pels
// they leave at known page points.
#include <gtest/gtest.h>

#include <cmath>

#include "dial.h"
#include "picture.h"
#include "window_fixture.h"

namespace tavro::gpi::test {
namespace {

// Drives the public calls against windows of the headless device and reads the resulting pels back
// in window coordinates. Most tests create a window, open the micro space over it, set a viewport
// that fixes the scale, draw, and compare pels or their bounds with positions worked out by hand.
// Windows start out white, so any other colour is something the test drew. Tests about presenting
// also flush with WinUpdateWindow and look at the rectangles the device received. A space is a
// handle the test must destroy or release itself, and some tests go on to use it afterwards to see
// it refused.
void FillRing(HPS hps, POINTL centre, LONG inner, LONG outer) {
  GpiSetCurrentPosition(hps, &centre);
  GpiBeginPath(hps, 1);
  GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(inner, 0));
  GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(outer, 0));
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
}

TEST_F(GpiWindowTest, WindowDeviceContextReportsTheDisplayResolution) {
  HWND hwnd = window(100, 100);
  HDC hdc = WinOpenWindowDC(hwnd);
  ASSERT_NE(hdc, 0u);
  // Asking again for the same window yields the same device context, not a second one.
  EXPECT_EQ(WinOpenWindowDC(hwnd), hdc);
  LONG horz = 0, vert = 0;
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 1, &horz));
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_VERTICAL_RESOLUTION, 1, &vert));
  // 3780 pels per metre, the value the fixture gives the device, is 96 dots per inch.
  EXPECT_EQ(horz, 3780);
  EXPECT_EQ(vert, 3780);
  // Changed while the context is open: the next query has to report the new values, not those from
  // when it was opened.
  dev().setResolution(4000, 3000);
  LONG both[2] = {};
  // One call reads consecutive items starting at the given one. The vertical resolution comes
  // first and the horizontal one after it, hence 3000 before 4000.
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_VERTICAL_RESOLUTION, 2, both));
  EXPECT_EQ(both[0], 3000);
  EXPECT_EQ(both[1], 4000);
  LONG caps[3] = {};
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_HEIGHT, 2, caps));
  EXPECT_EQ(caps[0], 1024);
  EXPECT_EQ(caps[1], 1280);
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_COLORS, 1, caps));
  EXPECT_EQ(caps[0], 16);
  EXPECT_FALSE(DevQueryCaps(hdc + 1, CAPS_COLORS, 1, caps));
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_INVALID_HDC));
  EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
  // The first close ended the handle, so closing it again is an error.
  EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);
}

TEST_F(GpiWindowTest, RingFilledWithTheAlternateRuleAtPagePoints) {
  HWND hwnd = window(400, 400);
  HPS hps = microPs(hwnd, 200);
  RECTL vp{0, 0, 400, 400};
  GpiSetPageViewport(hps, &vp);
  GpiSetColor(hps, CLR_DARKBLUE);
  // At two pels per unit the ring lies between 80 and 140 pels from the centre.
  FillRing(hps, {100, 100}, 40, 70);
  // Page point (x, y) is window pel (2x, 2y).
  auto at = [&](int px, int py) { return pel(hwnd, 2 * px, 2 * py); };
  EXPECT_EQ(at(100, 100), kWhite);        // inside the inner disc
  EXPECT_EQ(at(100 + 30, 100), kWhite);
  EXPECT_EQ(at(100 + 55, 100), 0x000080u);  // in the ring
  EXPECT_EQ(at(100, 100 - 55), 0x000080u);
  // 39 across and 39 up is about 55 units from the centre, between the radii 40 and 70.
  EXPECT_EQ(at(100 - 39, 100 + 39), 0x000080u);
  EXPECT_EQ(at(100 + 75, 100), kWhite);   // outside
  // 52 both ways is about 73.5 units out, just beyond the outer circle, though still inside the
  // box around it.
  EXPECT_EQ(at(100 + 52, 100 + 52), kWhite);
  GpiDestroyPS(hps);
}

TEST_F(GpiWindowTest, BoxUnderAScaledViewportInAFrameClient) {
  ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "GpiTest", "Box", WS_VISIBLE, 0, 0, &client);
  ASSERT_NE(frame, 0u);
  WinSetWindowPos(frame, HWND_TOP, 100, 100, 360, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  // Messages left over from creating and sizing the frame are handled first, so none of them
  // paints over the white client later.
  drain();
  whiten(client);
  HPS hps = microPs(client, 200);
  RECTL vp{10, 20, 210, 220};  // x scaled by 1, y by 1, moved; then a wider one
  GpiSetPageViewport(hps, &vp);
  RECTL wide{10, 20, 310, 120};  // x by 1.5, y by 0.5
  // The second viewport replaces the first rather than combining with it; the expected box below
  // follows from this one alone.
  GpiSetPageViewport(hps, &wide);
  GpiSetColor(hps, CLR_RED);
  POINTL from{20, 40}, to{60, 100};
  GpiSetCurrentPosition(hps, &from);
  EXPECT_EQ(GpiBox(hps, DRO_FILL, &to, 0, 0), GPI_OK);
  // x: 10 + 1.5 * (20..60) = 40..100; y: 20 + 0.5 * (40..100) = 40..70, edges included.
  EXPECT_EQ(BoundsOf(pelsNot(client, kWhite)), (Rect{40, 40, 101, 71}));
  EXPECT_EQ(pel(client, 40, 40), 0xFF0000u);
  EXPECT_EQ(pel(client, 100, 70), 0xFF0000u);
  RECTL got;
  GpiQueryPageViewport(hps, &got);
  EXPECT_EQ(got.xRight, 310);
  GpiDestroyPS(hps);
  WinDestroyWindow(frame);
}

TEST_F(GpiWindowTest, RotatedZeroWidthBoxIsOnePelWide) {
  HWND hwnd = window(600, 600);
  HPS hps = microPs(hwnd, 200);
  RECTL vp{0, 0, 600, 600};
  GpiSetPageViewport(hps, &vp);
  GpiSetColor(hps, CLR_BLACK);
  // Nine positions from 1 to 57. Position 15 lies along an axis; the others are slanted.
  for (int k = 1; k < 60; k += 7) {
    // Removes the tick of the previous round, which would otherwise be counted with this one.
    whiten(hwnd);
    MATRIXLF m = DialMatrix(k);
    GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
    POINTL from{0, 83}, to{0, 85};
    GpiSetCurrentPosition(hps, &from);
    GpiBox(hps, DRO_FILL, &to, 0, 0);
    std::vector<Point> pels = pelsNot(hwnd, kWhite);
    ASSERT_FALSE(pels.empty()) << "k " << k;
    Rect b = BoundsOf(pels);
    // One pel for each step along the longer side means no gaps and no doubled pels. At k = 15 the
    // tick runs from x = 183 * 3 = 549 to 185 * 3 = 555, seven pels.
    EXPECT_EQ(static_cast<int>(pels.size()), std::max(b.width(), b.height())) << "k " << k;
  }
  GpiDestroyPS(hps);
}

TEST_F(GpiWindowTest, TransformAddLandsWhereTheMatricesSay) {
  HWND hwnd = window(300, 300);
  HPS hps = microPs(hwnd, 200);
  RECTL vp{0, 0, 300, 300};  // 1.5 pels per unit
  GpiSetPageViewport(hps, &vp);
  // Rotated to 3 o'clock about (100, 100), then moved by (3, -3): the
  // point (0, 60) lands on page (163, 97), pel (244.5, 145.5).
  MATRIXLF rot = DialMatrix(15), shadow = Matrix(1, 0, 0, 1, 3, -3);
  GpiSetModelTransformMatrix(hps, 9, &rot, TRANSFORM_REPLACE);
  GpiSetModelTransformMatrix(hps, 9, &shadow, TRANSFORM_ADD);
  GpiSetColor(hps, CLR_GREEN);
  POINTL at{0, 60};
  GpiSetCurrentPosition(hps, &at);
  GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(2, 0));  // radius 3 pels
  Rect b = BoundsOf(pelsNot(hwnd, kWhite));
  // The right bound is one past the last pel, so 1 is taken off before halving to get the middle
  // of the pels.
  EXPECT_NEAR((b.xLeft + b.xRight - 1) / 2.0, 244.5, 1.0);
  EXPECT_NEAR((b.yBottom + b.yTop - 1) / 2.0, 145.5, 1.0);
  // A radius of 3 covers about seven pels across; one more is allowed for rounding.
  EXPECT_LE(b.width(), 8);
  MATRIXLF now{};
  GpiQueryModelTransformMatrix(hps, 9, &now);
  // The move is added to the translation of the rotation matrix, 100 + 3 and 100 - 3, in page
  // units and not pels. The rotation part stays as it was.
  EXPECT_EQ(now.lM31, 103);
  EXPECT_EQ(now.lM32, 97);
  EXPECT_EQ(now.fxM12, rot.fxM12);
  GpiDestroyPS(hps);
}

TEST_F(GpiWindowTest, InvertingTheSecondHandTwiceRestoresEveryPelAndPresentsOnlyItsPels) {
  HWND hwnd = window(320, 240);
  HPS hps = microPs(hwnd, 200);
  // 240 by 238 pels for 200 units: x is scaled by 1.2 and y by 1.19, so the hand's length in pels
  // changes slightly with its angle.
  RECTL vp{40, 1, 280, 239};
  GpiSetPageViewport(hps, &vp);
  MATRIXLF face = Matrix(1, 0, 0, 1, 100, 100);
  GpiSetModelTransformMatrix(hps, 9, &face, TRANSFORM_REPLACE);
  GpiSetColor(hps, CLR_CYAN);
  POINTL centre{0, 0};
  GpiSetCurrentPosition(hps, &centre);
  GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(80, 0));
  GpiSetColor(hps, CLR_DARKCYAN);
  FillRing(hps, centre, 86, 93);
  WinUpdateWindow(hwnd);
  dev().keepPresented();
  // The result is dropped on purpose: what was presented for the face must not count towards the
  // first hand.
  dev().takePresented();
  const std::vector<std::uint32_t> before = snapshot(hwnd);
  POINTL hand[2] = {{0, -15}, {0, 74}};
  for (int k = 0; k < 60; ++k) {
    MATRIXLF m = DialMatrix(k);
    GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
    GpiSetMix(hps, FM_INVERT);
    GpiSetCurrentPosition(hps, &hand[0]);
    GpiPolyLine(hps, 2, hand);
    GpiSetMix(hps, FM_OVERPAINT);
    // Brings the drawing to the device now, so the rectangles taken below belong to this hand.
    WinUpdateWindow(hwnd);
    std::vector<Point> changed;
    std::vector<std::uint32_t> now = snapshot(hwnd);
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != before[i]) changed.push_back({static_cast<int>(i % 320), static_cast<int>(i / 320)});
    ASSERT_FALSE(changed.empty()) << "k " << k;
    // What reaches the screen covers every changed pel and little more: a
    // chain of small boxes along the hand, not the box around it.
    auto presented = dev().takePresented();
    ASSERT_FALSE(presented.empty()) << "k " << k;
    long shownPels = 0;
    // Adds up areas, so a pel covered by two rectangles counts twice and overlap also uses up the
    // allowance.
    for (const auto& [native, r] : presented) shownPels += long{r.width()} * r.height();
    for (Point p : changed) {
      bool covered = false;
      for (const auto& [native, r] : presented) covered = covered || r.contains(p);
      EXPECT_TRUE(covered) << "k " << k << " pel " << p.x << "," << p.y;
    }
    // At k = 7 the hand has about 80 pels, which allows some 240. A single box around it would
    // hold more than 5000.
    EXPECT_LE(shownPels, 3 * static_cast<long>(changed.size())) << "k " << k;

    GpiSetMix(hps, FM_INVERT);
    GpiSetCurrentPosition(hps, &hand[0]);
    GpiPolyLine(hps, 2, hand);
    GpiSetMix(hps, FM_OVERPAINT);
    // Stops at the first difference, since each later position is compared with the same snapshot.
    ASSERT_EQ(snapshot(hwnd), before) << "k " << k;
    WinUpdateWindow(hwnd);
    // Drops what erasing the hand presented, so the next position starts with an empty record.
    dev().takePresented();
  }
  GpiDestroyPS(hps);
}

// A minute's centre disc drawn again over the old hands changes only the
// pels the hands took: that, and not the disc's box, is what is presented.
TEST_F(GpiWindowTest, OverpaintingAnAreaPresentsOnlyThePelsItChanged) {
  HWND hwnd = window(320, 240);
  HPS hps = microPs(hwnd, 200);
  RECTL vp{40, 1, 280, 239};
  GpiSetPageViewport(hps, &vp);
  POINTL centre{100, 100};
  // Sets the colour on each call because the hand drawn in between leaves dark blue behind.
  auto disc = [&] {
    GpiSetColor(hps, CLR_CYAN);
    GpiSetCurrentPosition(hps, &centre);
    GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(80, 0));
  };
  disc();
  WinUpdateWindow(hwnd);
  const std::vector<std::uint32_t> face = snapshot(hwnd);
  GpiSetColor(hps, CLR_DARKBLUE);  // a slanted hand across the disc
  // The farthest corner, (150, 160), is about 78 units from the centre and the disc's radius is
  // 80, so redrawing the disc removes the hand completely.
  POINTL hand[4] = {{96, 100}, {104, 100}, {150, 160}, {142, 160}};
  GpiBeginPath(hps, 1);
  // Starting at the last corner makes the four lines go once round and close the figure.
  GpiSetCurrentPosition(hps, &hand[3]);
  GpiPolyLine(hps, 4, hand);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
  WinUpdateWindow(hwnd);
  const std::vector<std::uint32_t> withHand = snapshot(hwnd);
  dev().keepPresented();
  dev().takePresented();
  disc();
  WinUpdateWindow(hwnd);
  ASSERT_EQ(snapshot(hwnd), face);
  long changed = 0, shown = 0;
  auto presented = dev().takePresented();
  // Compares the picture with the hand to the one without it: these are the pels the second disc
  // had to put back.
  for (std::size_t i = 0; i < face.size(); ++i) {
    if (face[i] == withHand[i]) continue;
    ++changed;
    Point p{static_cast<int>(i % 320), static_cast<int>(i / 320)};
    bool covered = false;
    for (const auto& [native, r] : presented) covered = covered || r.contains(p);
    ASSERT_TRUE(covered) << p.x << "," << p.y;
  }
  for (const auto& [native, r] : presented) shown += long{r.width()} * r.height();
  // Without a changed pel the coverage loop would have checked nothing.
  ASSERT_GT(changed, 0);
  // The hand is about 690 pels, so some 2000 may be presented. The box around the disc would be
  // over 36000.
  EXPECT_LE(shown, 3 * changed);
  GpiDestroyPS(hps);
}

TEST_F(GpiWindowTest, PaintingWithTheMicroSpaceIsLimitedToTheUpdateRegion) {
  HWND hwnd = window(200, 200);
  HPS hps = microPs(hwnd, 200);
  // Runs from the window procedure when drain dispatches WM_PAINT. It captures hps by reference
  // and hands it to WinBeginPaint, which must return that same space and not a cache space.
  onPaint = [&](HWND w) {
    RECTL update;
    HPS got = WinBeginPaint(w, hps, &update);
    EXPECT_EQ(got, hps);
    GpiSetColor(hps, CLR_PINK);
    POINTL c{100, 100};
    GpiSetCurrentPosition(hps, &c);
    // The corner of the update rectangle farthest from the centre is about 64 units away, well
    // within 90. The disc therefore covers the whole rectangle, and any smaller bounds would mean
    // lost pels.
    GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(90, 0));
    WinEndPaint(hps);
  };
  RECTL part{50, 60, 70, 90};
  // Just this 20 by 30 part becomes invalid; the disc reaches far beyond it.
  WinInvalidateRect(hwnd, &part, FALSE);
  drain();
  EXPECT_EQ(BoundsOf(pelsNot(hwnd, kWhite)), (Rect{50, 60, 70, 90}));
  // After the paint the space draws everywhere again.
  POINTL c{100, 100};
  GpiSetCurrentPosition(hps, &c);
  // This small disc lies wholly outside the earlier update rectangle, so it would not show if the
  // limit were still in force.
  GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(5, 0));
  EXPECT_EQ(pel(hwnd, 100, 100), 0xFF00FFu);
  GpiDestroyPS(hps);
}

TEST_F(GpiWindowTest, CacheSpacesComeInPelsWithDefaultAttributesEveryTime) {
  HWND hwnd = window(200, 100);
  HPS hps = WinGetPS(hwnd);
  ASSERT_NE(hps, 0u);
  SIZEF box{};
  GpiQueryCharBox(hps, &box);
  EXPECT_EQ(box.cx, MAKEFIXED(13, 0));  // a 10-point em at 96 dots per inch
  EXPECT_EQ(box.cy, MAKEFIXED(13, 0));
  // Changes four attributes before the release, so that defaults found on the next space prove a
  // reset and not just an untouched space.
  GpiSetColor(hps, CLR_RED);
  GpiSetMix(hps, FM_INVERT);
  SIZEF big{MAKEFIXED(40, 0), MAKEFIXED(40, 0)};
  GpiSetCharBox(hps, &big);
  GpiSetCharMode(hps, CM_MODE3);
  WinReleasePS(hps);
  EXPECT_FALSE(GpiSetColor(hps, CLR_BLUE));  // released: a stale handle
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_INVALID_HPS));
  HPS again = WinGetPS(hwnd);
  EXPECT_EQ(GpiQueryColor(again), CLR_DEFAULT);
  EXPECT_EQ(GpiQueryMix(again), FM_OVERPAINT);
  EXPECT_EQ(GpiQueryCharMode(again), CM_DEFAULT);
  GpiQueryCharBox(again, &box);
  EXPECT_EQ(box.cy, MAKEFIXED(13, 0));
  // Pels: a line from (10, 10) to (20, 10) is eleven pels of row 10.
  POINTL a{10, 10}, b{20, 10};
  GpiSetCurrentPosition(again, &a);
  GpiLine(again, &b);
  EXPECT_EQ(BoundsOf(pelsNot(hwnd, kWhite)), (Rect{10, 10, 21, 11}));
  WinReleasePS(again);
}

TEST_F(GpiWindowTest, DrawTextExtentFitsTheDrawnTextThroughACacheSpace) {
  HWND hwnd = window(700, 300);
  const RECTL rect{20, 30, 680, 270};
  // From one pel up to a box taller than the 240-pel rectangle.
  for (int size : {1, 4, 9, 13, 27, 60, 150, 260}) {
    whiten(hwnd);
    // Taken anew in each round, after whiten has used and released a space of its own, so the
    // character mode and box must be set again.
    HPS hps = WinGetPS(hwnd);
    GpiSetCharMode(hps, CM_MODE3);
    // Whole-number arithmetic: size 13 gives 39 / 2 = 19, plus 1 is 20. The added 1 keeps the
    // smallest box two pels high.
    SIZEF box{MAKEFIXED(size, 0), MAKEFIXED(size * 3 / 2 + 1, 0)};
    GpiSetCharBox(hps, &box);
    RECTL extent = rect, draw = rect;
    char text[] = "23:59:58";
    // Measures into extent and leaves draw untouched for the real call, which has to start from
    // the full rectangle.
    WinDrawText(hps, 8, text, &extent, CLR_BLACK, CLR_WHITE, DT_CENTER | DT_VCENTER | DT_QUERYEXTENT);
    EXPECT_LE(std::abs((extent.xLeft - rect.xLeft) - (rect.xRight - extent.xRight)), 1) << size;
    EXPECT_LE(std::abs((extent.yBottom - rect.yBottom) - (rect.yTop - extent.yTop)), 1) << size;
    EXPECT_EQ(WinDrawText(hps, -1, text, &draw, SYSCLR_WINDOWTEXT, SYSCLR_WINDOW, DT_CENTER | DT_VCENTER), 8);
    WinReleasePS(hps);
    std::vector<Point> ink = pelsNot(hwnd, kWhite);
    if (size >= 4) {
      EXPECT_FALSE(ink.empty()) << size;
    }
    Rect fit{extent.xLeft, extent.yBottom, extent.xRight, extent.yTop};
    for (Point p : ink) ASSERT_TRUE(fit.contains(p)) << size << ": " << p.x << "," << p.y;
  }
}

TEST_F(GpiWindowTest, InvalidColoursAndStaleHandlesAreRefused) {
  HWND hwnd = window(50, 50);
  HPS hps = microPs(hwnd, 200);
  EXPECT_FALSE(GpiSetColor(hps, 16));
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_INVALID_COLOR_ATTR));
  // A refused colour leaves the attribute as it was.
  EXPECT_EQ(GpiQueryColor(hps), CLR_DEFAULT);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 99), GPI_ALTERROR);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, CLR_DARKCYAN), 0x008080);
  // The nearest palette colour is returned. Green and blue are 0xAF: 47 away from the 0x80 of dark
  // cyan, but 80 away from the 0xFF of cyan.
  EXPECT_EQ(GpiQueryColorIndex(hps, 0, 0x00AFAF), CLR_DARKCYAN);
  RECTL r{0, 0, 10, 10};
  EXPECT_FALSE(WinFillRect(hps, &r, -7));
  EXPECT_TRUE(GpiDestroyPS(hps));
  // From here on the handle is stale. Each call must fail with its own error value: FALSE,
  // GPI_ERROR or GPI_ALTERROR.
  EXPECT_FALSE(GpiDestroyPS(hps));
  POINTL corner{5, 5};
  EXPECT_EQ(GpiBox(hps, DRO_FILL, &corner, 0, 0), GPI_ERROR);
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_INVALID_HPS));
  EXPECT_EQ(GpiQueryColorIndex(hps, 0, 0), GPI_ALTERROR);
}

TEST_F(GpiWindowTest, AfterTheWindowIsDestroyedItsSpaceDrawsNowhere) {
  HWND hwnd = window(80, 80);
  HPS hps = microPs(hwnd, 200);
  // Created at the same place on the desktop as the first window, so drawing that still reached
  // the old position would show up here.
  HWND other = window(80, 80);
  WinDestroyWindow(hwnd);
  POINTL c{100, 100};
  GpiSetCurrentPosition(hps, &c);
  // Drawing without a window counts as success and simply has no effect. The space outlives the
  // window and still has to be destroyed.
  EXPECT_EQ(GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(90, 0)), GPI_OK);
  EXPECT_TRUE(pelsNot(other, kWhite).empty());
  EXPECT_TRUE(GpiDestroyPS(hps));
}

// A clock face through the program's path: a framed window, its micro
// space on a viewport with the client's aspect, and a cache space for text.
TEST_F(GpiWindowTest, ClockFaceThroughAFramedWindowForInspection) {
  ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "GpiTest", "Tavro", WS_VISIBLE, 0, 0, &client);
  WinSetWindowPos(frame, HWND_TOP, 100, 100, 330, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  drain();
  RECTL rcl;
  WinQueryWindowRect(client, &rcl);
  HPS hps = microPs(client, 200);
  // Centres a width of 260 in the client and leaves the lowest 20 rows free for the label. The
  // scale is 1.3 in x and 1.2 in y.
  RECTL vp{(rcl.xRight - 260) / 2, 20, (rcl.xRight - 260) / 2 + 260, 20 + 240};
  GpiSetPageViewport(hps, &vp);
  WinFillRect(hps, &rcl, CLR_DARKCYAN);
  MATRIXLF face = Matrix(1, 0, 0, 1, 100, 100);
  GpiSetModelTransformMatrix(hps, 9, &face, TRANSFORM_REPLACE);
  // Listed in painting order: later rings cover parts of earlier ones, and the disc drawn after
  // the loop covers their inner edges.
  const struct { POINTL c; LONG in, out, clr; } rim[] = {{{1, -1}, 95, 99, CLR_DARKCYAN}, {{-2, 2}, 95, 98, CLR_WHITE},
      {{1, -1}, 88, 94, CLR_WHITE}, {{-3, 3}, 86, 93, CLR_DARKCYAN}, {{0, 0}, 94, 98, CLR_CYAN}};
  for (const auto& r : rim) {
    GpiSetColor(hps, r.clr);
    FillRing(hps, r.c, r.in, r.out);
  }
  GpiSetColor(hps, CLR_CYAN);
  POINTL centre{0, 0};
  GpiSetCurrentPosition(hps, &centre);
  GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(91, 0));
  GpiSetColor(hps, CLR_DARKCYAN);
  for (int k = 0; k < 60; ++k) {
    MATRIXLF m = DialMatrix(k);
    GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
    // Every fifth tick is a bar four units wide from 83 to 89. The others have no width, which
    // draws a line one pel wide from 83 to 85.
    POINTL from{k % 5 ? 0 : -2, 83}, to{k % 5 ? 0 : 2, k % 5 ? 85 : 89};
    GpiSetCurrentPosition(hps, &from);
    GpiBox(hps, DRO_FILL, &to, 0, 0);
  }
  MATRIXLF shift = Matrix(1, 0, 0, 1, 24, 23), scale = Matrix(2, 0, 0, 2, 0, 0);
  GpiSetModelTransformMatrix(hps, 9, &shift, TRANSFORM_REPLACE);
  // Added after the shift, so the shift is scaled as well: the date starts at page point 2 * (24 +
  // 2) = 52 and 2 * (23 + 3) = 52.
  GpiSetModelTransformMatrix(hps, 9, &scale, TRANSFORM_ADD);
  GpiSetColor(hps, CLR_DARKCYAN);
  GpiSetCharMode(hps, CM_MODE3);
  POINTL text{2, 3};
  GpiSetCurrentPosition(hps, &text);
  char date[] = "04/17/26";
  GpiCharString(hps, 8, date);
  MATRIXLF m = DialMatrix(40);
  GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
  GpiSetMix(hps, FM_INVERT);
  POINTL hand[2] = {{0, -15}, {0, 74}};
  GpiSetCurrentPosition(hps, &hand[0]);
  GpiPolyLine(hps, 2, hand);
  GpiSetMix(hps, FM_OVERPAINT);
  // A second space on the same client, working in pels, so the label is unaffected by the viewport
  // and model transform of the micro space.
  HPS cache = WinGetPS(client);
  RECTL label{0, 0, rcl.xRight, 20};
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the 12
  // and the C would become part of the escapes before them.
  char note[] = "G\x82n\x82ral \x9C" "12 \xF8" "C";
  WinDrawText(cache, -1, note, &label, CLR_WHITE, CLR_DARKCYAN, DT_CENTER | DT_VCENTER);
  WinReleasePS(cache);
  // Flushes both spaces' drawing to the device before the picture is written from it.
  WinUpdateWindow(client);
  EXPECT_TRUE(dev().writePng(win::NativeOf(client), PngPath("gpi_window_clock.png")));
  // Left of the viewport and above the label strip, so just the background fill reaches this pel.
  EXPECT_EQ(pel(client, 1, 25), 0x008080u);
  GpiDestroyPS(hps);
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace tavro::gpi::test
