// The menu window: WinLoadMenu on a frame, the MM_* messages on the
// program's menu 1, attaching and detaching, and the bar's paint.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "platform/device/headless.h"
#include "platform/platform.h"
#include "platform/win/menu/menu_model.h"
#include "pm/pm.h"

namespace tavro::win {
namespace {

// Drives a menu window through the public window calls, on a headless device whose pixels can be
// read back. The fixture creates a frame without a menu; each test calls load to attach menu 1,
// then sends it MM_* messages through attr and set or by hand. Tests that depend on painting call
// settle first, so that pending work does not blur what they measure.
MRESULT EXPENTRY ClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class MenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<device::HeadlessDevice>(Size{800, 600});
    // The device is handed over to InstallDevice below, so a plain pointer is kept for reading
    // pixels later.
    device_ = device.get();
    InstallDevice(std::move(device));
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_TRUE(WinRegisterClass(hab_, "MenuTestClient", ClientProc, 0, 0));
    // FCF_MENU is left out, so the frame starts with no bar and the client can be measured before
    // one is loaded.
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "MenuTestClient", "Menus", 0, 0, 0, &client_);
    ASSERT_NE(frame_, 0u);
    WinSetWindowPos(frame_, 0, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  }
  void TearDown() override {
    // Teardown runs in the reverse order of SetUp: the frame goes before the queue that serves it,
    // and the queue before the anchor block.
    WinDestroyWindow(frame_);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }
  HWND load() {
    HWND menu = WinLoadMenu(frame_, 0, 1);
    // An ASSERT would not compile here, since it returns without a value and this method must
    // return the handle.
    EXPECT_NE(menu, 0u);
    return menu;
  }
  // Returns just the attribute bits selected by mask; 0xFFFF asks for all of them.
  USHORT attr(HWND menu, USHORT id, USHORT mask, BOOL search = TRUE) {
    return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, search), MPFROMSHORT(mask)));
  }
  // The low half of the second parameter is the mask and the high half the new value. The result
  // is false when no item with the id is found at the levels searched.
  BOOL set(HWND menu, USHORT id, USHORT mask, USHORT value, BOOL search = TRUE) {
    return SHORT1FROMMR(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, search), MPFROM2SHORT(mask, value)));
  }
  // Paint everything pending, as the loop does when it runs out of messages.
  void settle() {
    // WinPeekMsg returns false on an empty queue, which ends the loop; WinGetMsg would wait there
    // for another message.
    QMSG q;
    while (WinPeekMsg(hab_, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &q);
  }

  device::HeadlessDevice* device_ = nullptr;
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND frame_ = 0;
  HWND client_ = 0;
};

TEST_F(MenuWindow, LoadedMenuIsTheFramesMenuBarAndTheClientMakesRoom) {
  RECTL before, after, bar;
  WinQueryWindowRect(client_, &before);
  HWND menu = load();
  EXPECT_EQ(WinWindowFromID(frame_, FID_MENU), menu);
  EXPECT_EQ(WinQueryWindow(menu, QW_PARENT, FALSE), frame_);
  WinQueryWindowRect(client_, &after);
  WinQueryWindowRect(menu, &bar);
  EXPECT_GT(bar.yTop - bar.yBottom, 0);
  // The client gives up exactly the height of the bar: with a bar 20 high, a client of 250 would
  // shrink to 230.
  EXPECT_EQ(after.yTop - after.yBottom, before.yTop - before.yBottom - (bar.yTop - bar.yBottom));
  EXPECT_EQ(WinLoadMenu(frame_, 0, 99), 0u);
  EXPECT_EQ(WinGetLastError(hab_), PMERR_RESOURCE_NOT_FOUND);
}

TEST_F(MenuWindow, ItemsCountsTextsAndPositions) {
  HWND menu = load();
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)), 2);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), 0)), 1);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), 0)), 1);
  // SHORT1FROMMR yields an unsigned value, so the negative MIT_ERROR would arrive as 65535 and
  // compare unequal without the cast.
  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), 0))),
            MIT_ERROR);
  char text[64];
  // The returned length leaves out the terminating null: five characters of "E~xit", the tab and
  // five of "Alt+X" make 11. The tilde and tab are returned as stored.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(17, sizeof text), text)), 11);
  EXPECT_STREQ(text, "E~xit\tAlt+X");
  // A buffer of 3 holds two characters and the null, so the text is cut and the length is that of
  // the copied part.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(17, 3), text)), 2);
  EXPECT_STREQ(text, "E~");
}

TEST_F(MenuWindow, AttributesSetAndClearWithMaskAndValue) {
  HWND menu = load();
  // A fresh menu: nothing checked, only the separators disabled.
  for (USHORT id : {14, 15, 16, 17, 18, 26, 27, 28, 29, 30}) EXPECT_EQ(attr(menu, id, 0xFFFF), 0) << id;
  EXPECT_EQ(attr(menu, 0xFFFF, MIA_DISABLED), MIA_DISABLED);

  EXPECT_TRUE(set(menu, 27, MIA_CHECKED, MIA_CHECKED));
  EXPECT_TRUE(set(menu, 27, MIA_DISABLED, MIA_DISABLED));
  EXPECT_EQ(attr(menu, 27, 0xFFFF), MIA_CHECKED | MIA_DISABLED);
  // 0xDFFF has every bit set except MIA_CHECKED, so under this mask it clears the check. The
  // attribute goes from 0x6000 to 0x4000, leaving the item disabled.
  EXPECT_TRUE(set(menu, 27, MIA_CHECKED, 0xDFFF));
  EXPECT_EQ(attr(menu, 27, 0xFFFF), MIA_DISABLED);
  EXPECT_TRUE(set(menu, 27, MIA_DISABLED, 0xBFFF));
  EXPECT_EQ(attr(menu, 27, 0xFFFF), 0);
  // Submenu items are found only when the submenus are searched.
  EXPECT_FALSE(set(menu, 28, MIA_CHECKED, MIA_CHECKED, FALSE));
  // The refused call must not have touched the item that a deeper search does find.
  EXPECT_EQ(attr(menu, 28, MIA_CHECKED), 0);
  EXPECT_FALSE(set(menu, 99, MIA_CHECKED, MIA_CHECKED));
}

TEST_F(MenuWindow, SeparatorsAndDisabledItemsAreNotValidChoices) {
  HWND menu = load();
  auto valid = [&](USHORT id) { return SHORT1FROMMR(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(id, TRUE), 0)); };
  EXPECT_TRUE(valid(14));
  EXPECT_FALSE(valid(0xFFFF));
  set(menu, 14, MIA_DISABLED, MIA_DISABLED);
  EXPECT_FALSE(valid(14));
  EXPECT_FALSE(valid(99));
}

TEST_F(MenuWindow, DetachedMenuKeepsTakingAttributesAndShowsThemWhenBack) {
  HWND menu = load();
  settle();
  // Moving the menu under HWND_OBJECT takes it off the frame but keeps the window alive.
  // WM_UPDATEFRAME then tells the frame that its menu changed.
  WinSetParent(menu, HWND_OBJECT, FALSE);
  WinSendMsg(frame_, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), 0);
  EXPECT_TRUE(set(menu, 30, MIA_CHECKED, MIA_CHECKED));
  settle();
  EXPECT_EQ(attr(menu, 30, MIA_CHECKED), MIA_CHECKED);
  WinSetParent(menu, frame_, FALSE);
  WinSendMsg(frame_, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), 0);
  EXPECT_EQ(attr(menu, 30, MIA_CHECKED), MIA_CHECKED);
  // Attached and visible, a change leaves the bar to be painted again.
  settle();
  // Everything pending was painted just before, so an update region found now comes from this
  // change and not from attaching the bar again.
  EXPECT_TRUE(set(menu, 29, MIA_DISABLED, MIA_DISABLED));
  RECTL update;
  EXPECT_TRUE(WinQueryUpdateRect(menu, &update));
}

TEST_F(MenuWindow, BarShowsItsLabelsOnTheMenuColour) {
  HWND menu = load();
  settle();
  RECTL bar;
  WinQueryWindowRect(menu, &bar);
  POINTL corners[2] = {{bar.xLeft, bar.yBottom}, {bar.xRight, bar.yTop}};
  // The device is read in desktop coordinates, so both corners of the bar are mapped before the
  // scan.
  WinMapWindowPoints(menu, HWND_DESKTOP, corners, 2);
  std::set<std::uint32_t> colours;
  for (int y = corners[0].y; y < corners[1].y; ++y)
    for (int x = corners[0].x; x < corners[0].x + 100; ++x) colours.insert(device_->desktopPel({x, y}));
  // A bar filled with its background alone would give one colour; a second one shows that
  // something was drawn in its leftmost 100 columns.
  EXPECT_GE(colours.size(), 2u) << "no text on the bar";
  EXPECT_NE(QueryMenuModel(menu), nullptr);
  // The model can be queried only as long as its window exists, so the lookup by the old handle
  // must give null afterwards.
  WinDestroyWindow(menu);
  EXPECT_EQ(QueryMenuModel(menu), nullptr);
}

}  // namespace
}  // namespace tavro::win
