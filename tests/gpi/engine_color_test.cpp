// The logical colour table: indices to RGB, RGB to the nearest index, and
// refusing what is not a colour.
#include <gtest/gtest.h>

#include "picture.h"
#include "platform/base/error.h"
#include "platform/gpi/colors.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::gpi::test {
namespace {

// One pairing that has to hold in both directions. The RGB values in the table below must stay
// distinct, because two indices sharing one could not both come back from the reverse lookup.
struct Entry {
  LONG index;
  Rgb rgb;
};

// The sixteen colours a user chooses from.
constexpr Entry kChoosable[] = {
    {CLR_WHITE, 0xFFFFFF}, {CLR_BLACK, 0x000000},    {CLR_BLUE, 0x0000FF},      {CLR_RED, 0xFF0000},
    {CLR_PINK, 0xFF00FF},  {CLR_GREEN, 0x00FF00},    {CLR_CYAN, 0x00FFFF},      {CLR_YELLOW, 0xFFFF00},
    {CLR_DARKGRAY, 0x808080}, {CLR_DARKBLUE, 0x000080}, {CLR_DARKRED, 0x800000}, {CLR_DARKPINK, 0x800080},
    {CLR_DARKGREEN, 0x008000}, {CLR_DARKCYAN, 0x008080}, {CLR_BROWN, 0x808000},  {CLR_PALEGRAY, 0xCCCCCC},
};

TEST(EngineColor, EveryChoosableColourMapsToItsRgbAndBack) {
  for (const Entry& e : kChoosable) {
    EXPECT_EQ(RgbOfColor(e.index), e.rgb) << e.index;
    EXPECT_EQ(NearestColorIndex(e.rgb), e.index) << e.index;
  }
  // Checked one way only: these share white and black with CLR_WHITE and CLR_BLACK, which are what
  // the reverse lookup returns.
  EXPECT_EQ(RgbOfColor(CLR_BACKGROUND), 0xFFFFFFu);
  EXPECT_EQ(RgbOfColor(CLR_NEUTRAL), 0x000000u);
  EXPECT_EQ(RgbOfColor(SYSCLR_WINDOW), 0xFFFFFFu);
  EXPECT_EQ(RgbOfColor(SYSCLR_WINDOWTEXT), 0x000000u);
}

// 0x00AFAF is 47 per channel from 0x008080 but 80 from 0x00FFFF, so the dark colour wins. 0x404040
// is 64 per channel from both 0x000000 and 0x808080, so that case also pins how a tie falls.
TEST(EngineColor, InBetweenValuesPickTheNearestColour) {
  struct Case {
    Rgb rgb;
    LONG expected;
  } cases[] = {
      {0x00AFAF, CLR_DARKCYAN},  // cyan darkened
      {0x40FFFF, CLR_CYAN},      // cyan lightened
      {0xAFAFAF, CLR_PALEGRAY},  // white darkened
      {0x404040, CLR_BLACK},     // black lightened
      {0x700000, CLR_DARKRED},   {0xC80010, CLR_RED},      {0x7F7F90, CLR_DARKGRAY},
      {0xF0F0F0, CLR_WHITE},     {0x10F010, CLR_GREEN},    {0x909000, CLR_BROWN},
      {0xFF000000u | 0x0000FF, CLR_BLUE},  // the top byte is not part of the colour
  };
  for (const Case& c : cases) EXPECT_EQ(NearestColorIndex(c.rgb), c.expected) << std::hex << c.rgb;
}

TEST(EngineColor, AnInvalidColourIsRefusedAndChangesNothing) {
  Picture pic(20, 20);
  auto ps = MicroPs(pic, 20);
  ASSERT_TRUE(ps->setColor(CLR_RED));
  for (LONG bad : {16L, 100L, -6L, -11L, -33L, -255L, 0x7FFFFFFFL}) {
    // Drops any earlier error, so the code read below comes from this call.
    TakeLastError();
    EXPECT_FALSE(ps->setColor(bad)) << bad;
    EXPECT_EQ(TakeLastError(), static_cast<ERRORID>(PMERR_INVALID_COLOR_ATTR)) << bad;
    EXPECT_EQ(ps->color(), CLR_RED);
  }
  // Drawing shows that the colour in use is still red, not just the one reported.
  ps->setCurrentPosition({2, 2});
  POINTL corner{5, 5};
  ps->box(DRO_FILL, corner, 0, 0);
  EXPECT_EQ(pic.at(3, 3), 0xFF0000u);

  RECTL r{0, 0, 4, 4};
  TakeLastError();
  EXPECT_FALSE(ps->fillRect(r, 16));
  EXPECT_EQ(TakeLastError(), static_cast<ERRORID>(PMERR_INVALID_COLOR_ATTR));
  // (0, 0) is inside the refused rectangle but outside the red box, so white means nothing was
  // painted.
  EXPECT_EQ(pic.at(0, 0), kWhite);
  EXPECT_EQ(ps->drawText(1, const_cast<char*>("x"), r, -99, CLR_WHITE, DT_CENTER), 0);
}

TEST(EngineColor, FillRectTakesIndicesAndSystemColoursInWindowCoordinates) {
  Picture pic(40, 40);
  auto ps = MicroPs(pic, 200);
  // Were this mapping of 200 units to 20 pels applied, the rectangle would shrink to a tenth.
  ps->setPageViewport({0, 0, 20, 20});  // the rectangle ignores the page
  RECTL r{5, 6, 15, 16};
  EXPECT_TRUE(ps->fillRect(r, SYSCLR_HILITEBACKGROUND));
  // Right and top edges are exclusive here, unlike a box's: pels 5..14 by 6..15 change.
  EXPECT_EQ(BoundsOf(pic.changedFrom(Picture(40, 40))), (Rect{5, 6, 15, 16}));
  EXPECT_EQ(pic.at(5, 6), *RgbOfColor(SYSCLR_HILITEBACKGROUND));
  EXPECT_TRUE(ps->invertRect(r));
  // The last pel inside is inverted; the next one diagonally stays white.
  EXPECT_EQ(pic.at(14, 15), *RgbOfColor(SYSCLR_HILITEBACKGROUND) ^ 0xFFFFFFu);
  EXPECT_EQ(pic.at(15, 16), kWhite);
}

}  // namespace
}  // namespace tavro::gpi::test
