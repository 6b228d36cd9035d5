// Text: measuring and drawing with the character box, code page 850, and
// characters transformed with the drawing in CM_MODE3.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "picture.h"
#include "platform/base/cp850.h"
#include "platform/gpi/font.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::gpi::test {
namespace {

// Measuring and drawing calls that are compared must share these flags, or the extent would
// describe a different placement from the ink.
constexpr ULONG kCentred = DT_CENTER | DT_VCENTER;

// The loop starts at 1 because character 0 draws nothing, which the last check holds to. Glyph
// index 0 is a font's missing-character glyph, so a nonzero index means the face really covers the
// character. Without a face the loop would say nothing about coverage, so that check stops the
// test first.
TEST(EngineText, EveryCodePage850CharacterHasAGlyph) {
  const Font& font = Font::Ui();
  ASSERT_TRUE(font.hasFace()) << "no outline font found through fontconfig";
  for (int ch = 1; ch < 256; ++ch) {
    EXPECT_NE(font.glyph(kCp850ToUnicode[ch]).index, 0u) << std::hex << ch << " U+" << static_cast<unsigned>(kCp850ToUnicode[ch]);
  }
  // The loop would also pass for a table that names the wrong but drawable characters, so a few
  // entries are pinned to their known code points.
  EXPECT_EQ(kCp850ToUnicode[0x82], 0x00E9u);  // é
  EXPECT_EQ(kCp850ToUnicode[0x9C], 0x00A3u);  // £
  EXPECT_EQ(kCp850ToUnicode[0xE1], 0x00DFu);  // ß
  EXPECT_EQ(kCp850ToUnicode[0xC4], 0x2500u);  // ─
  EXPECT_FALSE(font.glyph(0).drawn);
}

// cx and cy are the character box in pels, possibly fractional. The test multiplies them by 65536
// to get FIXED, so 0.5 becomes 32768 and 40.1220703125 becomes exactly 2629440.
struct ExtentCase {
  double cx, cy;
  const char* text;
};

class ExtentFitsTheDrawnText : public ::testing::TestWithParam<ExtentCase> {};

// The box DT_QUERYEXTENT gives is centred in the rectangle, and everything
// drawing the same text changes lies inside it.
TEST_P(ExtentFitsTheDrawnText, AtEveryCharacterBox) {
  ExtentCase c = GetParam();
  Picture pic(900, 500);
  auto ps = PelsPs(pic);
  ps->setCharMode(CM_MODE3);
  ps->setCharBox({static_cast<FIXED>(c.cx * 65536), static_cast<FIXED>(c.cy * 65536)});
  const RECTL rect{37, 41, 863, 460};
  // The query overwrites the rectangle it is given, so it works on a copy and rect stays as the
  // reference for the centring checks.
  RECTL extent = rect;
  LONG n = static_cast<LONG>(std::strlen(c.text));
  EXPECT_EQ(ps->drawText(n, const_cast<char*>(c.text), extent, CLR_BLACK, CLR_WHITE, kCentred | DT_QUERYEXTENT), n);
  EXPECT_EQ(pic.changedFrom(Picture(900, 500)).size(), 0u) << "measuring draws nothing";
  // The two margins may differ by one pel, because an odd remainder cannot be halved: an extent
  // 101 wide in the 826-wide rectangle leaves 725, split 362 and 363.
  EXPECT_LE(std::abs((extent.xLeft - rect.xLeft) - (rect.xRight - extent.xRight)), 1);
  EXPECT_LE(std::abs((extent.yBottom - rect.yBottom) - (rect.yTop - extent.yTop)), 1);
  EXPECT_GT(extent.xRight, extent.xLeft);
  EXPECT_GT(extent.yTop, extent.yBottom);

  RECTL draw = rect;
  // A count of -1 takes the text up to its null, so the call must report the same length as the
  // explicit count did.
  EXPECT_EQ(ps->drawText(-1, const_cast<char*>(c.text), draw, CLR_BLACK, CLR_WHITE, kCentred), n);
  std::vector<Point> changed = pic.changedFrom(Picture(900, 500));
  // Below four pels of height the text may leave no visible trace, so ink is not demanded there.
  // The containment loop then passes on an empty list.
  if (c.cy >= 4) {
    EXPECT_FALSE(changed.empty());
  }
  Rect box{extent.xLeft, extent.yBottom, extent.xRight, extent.yTop};
  for (Point p : changed) ASSERT_TRUE(box.contains(p)) << p.x << "," << p.y << " outside the extent";
  // The text is drawn about where the extent says, not somewhere inside it
  // (when it is not clipped by the rectangle).
  if (c.cy >= 8 && extent.xLeft >= rect.xLeft && extent.xRight <= rect.xRight) {
    Rect ink = BoundsOf(changed);
    // The slack leaves room for the blank space at the sides of the first and last glyphs, which
    // grows with the box: 3.6 pels at a width of 8, 22 at a width of 100.
    EXPECT_LE(ink.xLeft - box.xLeft, 0.2 * c.cx + 2);
    EXPECT_LE(box.xRight - ink.xRight, 0.2 * c.cx + 2);
  }
}

// The sizes run from below one pel to a box of 700, taller than the 419-pel rectangle, so clipping
// is covered too. The escaped bytes are code page 850: accented capitals reach high while g and y
// hang below the baseline, which tests the extent at both its top and bottom.
INSTANTIATE_TEST_SUITE_P(
    CharacterBoxes, ExtentFitsTheDrawnText,
    ::testing::Values(ExtentCase{0.5, 0.5, "12:34:56"}, ExtentCase{1, 1, "12:34:56"}, ExtentCase{3, 4, "12:34:56"},
                      ExtentCase{8, 16, "12:34:56"}, ExtentCase{13, 13, "Date & Time"},
                      ExtentCase{40.1220703125, 80, "10:15:42"}, ExtentCase{24, 52, "\x8E\x90\xA5 g\x82y \x9C"},
                      ExtentCase{100, 300, "09:05"}, ExtentCase{170, 400, "AM"}, ExtentCase{600, 700, "12:00:00"}));

TEST(EngineText, LeftTopRightBottomAlignment) {
  Picture pic(300, 100);
  auto ps = PelsPs(pic);
  const RECTL rect{10, 10, 290, 90};
  RECTL left = rect, right = rect, top = rect, bottom = rect;
  ps->drawText(3, const_cast<char*>("Set"), left, CLR_BLACK, CLR_WHITE, DT_LEFT | DT_VCENTER | DT_QUERYEXTENT);
  ps->drawText(3, const_cast<char*>("Set"), right, CLR_BLACK, CLR_WHITE, DT_RIGHT | DT_VCENTER | DT_QUERYEXTENT);
  ps->drawText(3, const_cast<char*>("Set"), top, CLR_BLACK, CLR_WHITE, DT_CENTER | DT_TOP | DT_QUERYEXTENT);
  ps->drawText(3, const_cast<char*>("Set"), bottom, CLR_BLACK, CLR_WHITE, DT_CENTER | DT_BOTTOM | DT_QUERYEXTENT);
  EXPECT_EQ(left.xLeft, rect.xLeft);
  EXPECT_EQ(right.xRight, rect.xRight);
  EXPECT_EQ(top.yTop, rect.yTop);
  EXPECT_EQ(bottom.yBottom, rect.yBottom);
  // Alignment may move the text but must not change its measured width.
  EXPECT_EQ(left.xRight - left.xLeft, right.xRight - right.xLeft);
}

// All three calls come down to the text "12", by count, by terminator and by line break, so their
// widths must agree.
TEST(EngineText, CountLimitsTheTextAndALineBreakEndsIt) {
  Picture pic(300, 60);
  auto ps = PelsPs(pic);
  RECTL a{0, 0, 300, 60}, b = a, c = a;
  ps->drawText(2, const_cast<char*>("12345"), a, CLR_BLACK, CLR_WHITE, kCentred | DT_QUERYEXTENT);
  ps->drawText(-1, const_cast<char*>("12"), b, CLR_BLACK, CLR_WHITE, kCentred | DT_QUERYEXTENT);
  EXPECT_EQ(ps->drawText(-1, const_cast<char*>("12\nsecond line"), c, CLR_BLACK, CLR_WHITE, kCentred | DT_QUERYEXTENT),
            2);
  EXPECT_EQ(a.xRight - a.xLeft, b.xRight - b.xLeft);
  EXPECT_EQ(b.xRight - b.xLeft, c.xRight - c.xLeft);
  RECTL none{0, 0, 300, 60};
  EXPECT_EQ(ps->drawText(0, const_cast<char*>(""), none, CLR_BLACK, CLR_WHITE, kCentred | DT_QUERYEXTENT), 0);
  // Empty text has no width, so its centred extent collapses onto the middle of the rectangle: (0
  // + 300) / 2 = 150.
  EXPECT_EQ(none.xLeft, 150);
  EXPECT_EQ(none.xRight, 150);
}

TEST(EngineText, TextIsClippedToItsRectangleAndLeavesTheBackgroundAlone) {
  Picture pic(200, 100, 0x123456);
  auto ps = PelsPs(pic);
  ps->setCharMode(CM_MODE3);
  // The 60 by 90 box is larger than the 30 by 80 cell, so ink that was not clipped could reach
  // past the cell's edges.
  ps->setCharBox({MAKEFIXED(60, 0), MAKEFIXED(90, 0)});
  RECTL cell{80, 10, 110, 90};
  ps->drawText(1, const_cast<char*>("8"), cell, CLR_RED, CLR_WHITE, kCentred);
  std::vector<Point> changed = pic.changedFrom(Picture(200, 100, 0x123456));
  ASSERT_FALSE(changed.empty());
  for (Point p : changed) ASSERT_TRUE((Rect{80, 10, 110, 90}).contains(p));
  // Only the glyph changes: corners of the cell keep their colour.
  EXPECT_EQ(pic.at(80, 10), 0x123456u);
  RECTL erase{10, 10, 40, 40};
  // DT_ERASERECT fills the rectangle with the background colour even for zero characters. The
  // right and top edges are exclusive: pel 39 is filled, pel 40 is not.
  ps->drawText(0, const_cast<char*>(""), erase, CLR_RED, CLR_YELLOW, DT_ERASERECT);
  EXPECT_EQ(pic.at(10, 10), 0xFFFF00u);
  EXPECT_EQ(pic.at(39, 39), 0xFFFF00u);
  EXPECT_EQ(pic.at(40, 40), 0x123456u);
}

TEST(EngineText, MnemonicMarkerUnderlinesTheNextCharacter) {
  Picture plain(120, 40), marked(120, 40);
  auto a = PelsPs(plain);
  auto b = PelsPs(marked);
  RECTL r1{0, 0, 120, 40}, r2 = r1, e1 = r1, e2 = r1;
  a->drawText(-1, const_cast<char*>("Set"), e1, CLR_BLACK, CLR_WHITE, kCentred | DT_QUERYEXTENT);
  b->drawText(-1, const_cast<char*>("~Set"), e2, CLR_BLACK, CLR_WHITE, kCentred | DT_MNEMONIC | DT_QUERYEXTENT);
  // The marker must take up no width. Otherwise the centred strings would be shifted against each
  // other, and the difference taken below would hold glyph shapes as well as the underline.
  EXPECT_EQ(e1.xRight - e1.xLeft, e2.xRight - e2.xLeft);
  a->drawText(-1, const_cast<char*>("Set"), r1, CLR_BLACK, CLR_WHITE, kCentred);
  b->drawText(-1, const_cast<char*>("~Set"), r2, CLR_BLACK, CLR_WHITE, kCentred | DT_MNEMONIC);
  std::vector<Point> extra = marked.changedFrom(plain);
  ASSERT_FALSE(extra.empty());
  Rect underline = BoundsOf(extra);
  EXPECT_LE(underline.height(), 2);
  EXPECT_LT(underline.width(), (e1.xRight - e1.xLeft) / 2);  // under the S only
}

TEST(EngineText, Mode3CharactersScaleAndTurnWithTheDrawing) {
  // The same string at the same page point: once upright at one pel per
  // unit, once on a doubled viewport, once turned to 3 o'clock.
  auto inkOf = [](int viewport, int position) {
    // The picture stays 400 pels square for each viewport, so the doubled drawing fits. The dial
    // matrix moves the origin to page (100, 100), so the string starts at the dial's centre.
    Picture pic(400, 400);
    auto ps = MicroPs(pic, 200);
    ps->setPageViewport({0, 0, viewport, viewport});
    MATRIXLF m = DialMatrix(position);
    ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
    ps->setCharMode(CM_MODE3);
    ps->setCharBox({MAKEFIXED(10, 0), MAKEFIXED(12, 0)});
    ps->setCurrentPosition({0, 0});
    ps->charString(6, const_cast<char*>("MMMMMM"));
    return BoundsOf(pic.changedFrom(Picture(400, 400)));
  };
  Rect upright = inkOf(200, 0), doubled = inkOf(400, 0), turned = inkOf(200, 15);
  ASSERT_FALSE(upright.empty());
  // The ink must be clearly wider than high, or exchanging width and height under the quarter turn
  // would prove nothing.
  EXPECT_GT(upright.width(), 2 * upright.height());
  EXPECT_NEAR(doubled.width(), 2 * upright.width(), 3);
  EXPECT_NEAR(doubled.height(), 2 * upright.height(), 3);
  // Turned clockwise a quarter: the string runs down the page from the centre.
  EXPECT_NEAR(turned.width(), upright.height(), 2);
  EXPECT_NEAR(turned.height(), upright.width(), 2);
  EXPECT_LT(turned.yBottom, 100);
  // yTop is exclusive, so 100 still allows a topmost inked pel of 99, just below the centre.
  EXPECT_GE(turned.yTop, 100);
}

TEST(EngineText, CharStringMovesTheCurrentPositionByTheAdvance) {
  Picture pic(200, 50);
  auto ps = PelsPs(pic);
  ps->setCharMode(CM_MODE3);
  ps->setCharBox({MAKEFIXED(20, 0), MAKEFIXED(20, 0)});
  ps->setCurrentPosition({10, 10});
  ps->charString(2, const_cast<char*>("00"));
  // The glyph's advance is a fraction of the character box, so it is scaled by the box width of
  // 20. The position holds whole units, hence the tolerance of half a unit.
  double advance = 2 * Font::Ui().glyph('0').advance * 20;
  EXPECT_NEAR(ps->currentPosition().x, 10 + advance, 0.5);
  EXPECT_EQ(ps->currentPosition().y, 10);
}

// Rendered glyphs are kept between strings, a bounded number of them: a
// string drawn after the cache has started afresh many times over, and one
// long string of many sizes' worth of glyphs, look as they did first.
TEST(EngineText, TextLooksTheSameAfterTheGlyphCacheStartsAfresh) {
  // Each call makes a fresh presentation space, so a difference between two drawings of the sample
  // cannot come from state left in the space.
  auto draw = [](Picture& pic, double em, const char* text) {
    auto ps = PelsPs(pic);
    ps->setCharMode(CM_MODE3);
    ps->setCharBox({static_cast<FIXED>(em * 65536), static_cast<FIXED>(em * 65536)});
    ps->setCurrentPosition({4, 20});
    ps->charString(static_cast<LONG>(std::strlen(text)), text);
  };
  const char* sample = "10:08:30 Date & Time";
  Picture first(400, 60);
  draw(first, 17, sample);
  Picture scratch(400, 60);
  std::string many(1200, ' ');
  // The text cycles through the 94 characters 0x21 to 0x7E and never holds a null, so strlen in
  // the helper sees the full 1200.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<char>(0x21 + i % 0x5E);
  // The forty sizes run from 5 to 14.75 and ask for up to 40 * 94 = 3760 different glyphs. None is
  // the sample's size of 17, so these strings do not ask for the sample's own glyphs again.
  for (int step = 0; step < 40; ++step) draw(scratch, 5 + step * 0.25, many.c_str());
  Picture again(400, 60);
  draw(again, 17, sample);
  EXPECT_EQ(again.changedFrom(first).size(), 0u);
}

}  // namespace
}  // namespace tavro::gpi::test
