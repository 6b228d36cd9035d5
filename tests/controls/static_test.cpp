// Statics: text placed by its DT_ flags and cut at the control's edges,
// the group box handing keys to its owner, clicks passing through to the
// window beneath, the icon named by the text.
#include <vector>

#include "controls/control_fixture.h"

namespace tavro::controltest {
namespace {

class Statics : public ControlTest {
 protected:
  // How many dark (text) pels a column range of the control holds.
  int inkIn(HWND hwnd, int x0, int x1, int cy) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = 0; y < cy; ++y)
        if ((pel(hwnd, x, y) & 0xFF) < 0x80) ++n;
    return n;
  }
};

TEST_F(Statics, TextSitsWhereItsFlagsSayAndIsCutAtTheControlsEdges) {
  struct Case {
    ULONG flags;
    bool left, middle, right;  // ink in each third
  };
  const Case cases[] = {
      {0, true, false, false},
      {DT_CENTER | DT_VCENTER, false, true, false},
      {DT_RIGHT | DT_BOTTOM, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    HWND s = control(WC_STATIC, "Set", SS_TEXT | c.flags, 10, 100, 240, 30, 255);
    drain();
    EXPECT_EQ(inkIn(s, 0, 80, 30) > 0, c.left);
    EXPECT_EQ(inkIn(s, 80, 160, 30) > 0, c.middle);
    EXPECT_EQ(inkIn(s, 160, 240, 30) > 0, c.right);
    WinDestroyWindow(s);
  }
  // Too long: the text stops at the right edge; what lies beyond is the owner's.
  std::vector<std::uint32_t> beyond;
  for (int x = 70; x < 110; ++x) beyond.push_back(dev().desktopPel({kOrigin.x + x, kOrigin.y + 50}));
  HWND s = control(WC_STATIC, "A text far too long for a control this narrow", SS_TEXT, 10, 40, 60, 20, 255);
  drain();
  EXPECT_GT(inkIn(s, 0, 60, 20), 0);
  for (int x = 70; x < 110; ++x) EXPECT_EQ(pel(s, x - 10, 10), beyond[x - 70]) << x;
}

TEST_F(Statics, WordBreakPutsTheTextOnSeveralLines) {
  HWND one = control(WC_STATIC, "Except When Iconic", SS_TEXT, 10, 100, 60, 60, 255);
  HWND broken = control(WC_STATIC, "Except When Iconic", SS_TEXT | DT_WORDBREAK, 100, 100, 60, 60, 255);
  drain();
  auto rowsWithInk = [&](HWND h) {
    int rows = 0;
    for (int y = 0; y < 60; ++y) {
      bool ink = false;
      for (int x = 0; x < 60 && !ink; ++x) ink = (pel(h, x, y) & 0xFF) < 0x80;
      rows += ink;
    }
    return rows;
  };
  EXPECT_GT(rowsWithInk(broken), 2 * rowsWithInk(one));
}

TEST_F(Statics, ClicksPassThroughToTheWindowBeneath) {
  HWND group = control(WC_STATIC, "Time", SS_GROUPBOX | WS_TABSTOP, 30, 50, 150, 60, 201);
  control(WC_STATIC, "Label", SS_TEXT, 40, 60, 60, 20, 255);
  drain();
  log().clear();
  dev().click(1, at(group, 20, 15));
  drain();
  auto downs = told({WM_BUTTON1DOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].mp1, MAKEULONG(50, 65)) << "in the owner's own coordinates";
  EXPECT_NE(WinQueryFocus(HWND_DESKTOP, FALSE), group) << "a click does not give a group box the focus";
}

TEST_F(Statics, AFocusedGroupBoxHandsEveryKeyToItsOwner) {
  HWND group = control(WC_STATIC, "Date", SS_GROUPBOX | WS_TABSTOP, 30, 50, 150, 60, 203);
  drain();
  std::uint32_t before = pel(group, 8, 59);
  WinSetFocus(HWND_DESKTOP, group);
  drain();
  EXPECT_NE(pel(group, 8, 59), before) << "the focus shows round the caption";
  log().clear();
  dev().typeKey(device::Key::Up);
  dev().typeKey(device::Key::Character, '7');
  drain();
  auto chars = told({WM_CHAR});
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_TRUE(chars[0].sent);
  EXPECT_EQ(chars[0].mp2 >> 16, static_cast<ULONG>(VK_UP));
  EXPECT_EQ(chars[2].mp2 & 0xFF, static_cast<ULONG>('7'));
  for (ULONG kind : {SS_TEXT, SS_GROUPBOX, SS_ICON})
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(control(WC_STATIC, "", kind, 0, 0, 10, 10, 1), WM_QUERYDLGCODE, MPVOID, MPVOID)),
              DLGC_STATIC);
}

TEST_F(Statics, AnIconStaticShowsTheIconItsTextNamesAtTheIconsSize) {
  struct Case {
    PCSZ text;
    bool shown;
  };
  const Case cases[] = {{"#1", true}, {"#999", false}, {"#", false}, {"#1x", false}, {"1", false}, {"#70000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HWND icon = control(WC_STATIC, c.text, SS_ICON, 20, 20, 0, 0, 255);
    drain();
    SWP swp;
    WinQueryWindowPos(icon, &swp);
    EXPECT_EQ(swp.cx > 0 && swp.cy > 0, c.shown);
    if (c.shown) {
      EXPECT_GT(inkIn(icon, 0, swp.cx, swp.cy), 0);
    }
    WinDestroyWindow(icon);
  }
}

// On a finer screen an icon static shows its icon at the screen's scale,
// as the frame's controls are: at 192 dpi each icon pel is two by two.
TEST_F(Statics, AnIconStaticFollowsTheScreensResolution) {
  HWND small = control(WC_STATIC, "#1", SS_ICON, 20, 20, 0, 0, 255);
  drain();
  SWP swp;
  WinQueryWindowPos(small, &swp);
  ASSERT_EQ(swp.cx, 32);
  std::vector<std::uint32_t> pels;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) pels.push_back(pel(small, x, y));
  WinDestroyWindow(small);
  dev().setResolution(7559, 7559);  // 192 dpi
  HWND large = control(WC_STATIC, "#1", SS_ICON, 20, 20, 0, 0, 255);
  drain();
  WinQueryWindowPos(large, &swp);
  EXPECT_EQ(swp.cx, 64);
  EXPECT_EQ(swp.cy, 64);
  int differ = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) differ += pel(large, x, y) != pels[static_cast<std::size_t>(y / 2 * 32 + x / 2)];
  EXPECT_EQ(differ, 0);
}

// A label whose rectangle reaches over an icon beneath it, as the about
// box's does, leaves the icon whole: every pel of the icon is as it is on
// its own.
TEST_F(Statics, ALabelOverAnIconLeavesTheIconWhole) {
  HWND alone = control(WC_STATIC, "#1", SS_ICON, 200, 20, 0, 0, 255);
  HWND label = control(WC_STATIC, "Tavro", SS_TEXT | DT_CENTER, 20, 40, 160, 20, 255);
  HWND icon = control(WC_STATIC, "#1", SS_ICON, 20, 20, 0, 0, 255);  // created later: beneath the label
  drain();
  SWP swp;
  WinQueryWindowPos(icon, &swp);
  ASSERT_GT(swp.cy, 20) << "the icon reaches into the label's rectangle";
  int differ = 0;
  for (int x = 0; x < swp.cx; ++x)
    for (int y = 0; y < swp.cy; ++y) differ += pel(icon, x, y) != pel(alone, x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_GT(inkIn(label, 40, 120, 20), 0) << "and the label's text shows";
}

}  // namespace
}  // namespace tavro::controltest
