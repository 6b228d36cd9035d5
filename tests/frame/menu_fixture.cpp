/*
 * Gives a frame a menu loaded from a template encoded in memory, and finds out where its items are
 * so that tests can point at them. Item positions come from the same layout functions the menus
 * use, run again on the current model, and are then mapped to the desktop. Results are read from
 * the client's message log, which SetUp empties last so that a test starts without the messages of
 * creating and showing the frame.
 */
#include "menu_fixture.h"

#include "platform/res/menu_format.h"
#include "platform/res/resources.h"
#include "platform/win/menu/menu_bar.h"
#include "platform/win/menu/menu_pulldown.h"
#include "platform/win/rect_util.h"
#include "platform/win/menu/system_menu.h"

namespace tavro::frametest {

namespace {

const std::vector<std::uint8_t>& TestMenuBlob() {
  using res::MenuTemplateItem;
  constexpr USHORT kSep = MIS_SEPARATOR;
  static const std::vector<std::uint8_t> blob = res::EncodeMenuTemplate(
      {850,
       {
           MenuTemplateItem{MIS_TEXT | MIS_SUBMENU, 0, 1, "~File",
                            {{MIS_TEXT, 0, kOpen, "~Open\tCtrl+O", {}},
                             {MIS_TEXT, MIA_DISABLED, kSave, "~Save", {}},
                             {kSep, MIA_DISABLED, 0xFFFF, "", {}},
                             {MIS_TEXT, 0, kExit, "E~xit", {}},
                             {MIS_TEXT, MIA_CHECKED, kChecked, "~Checked", {}}}},
           MenuTemplateItem{MIS_TEXT | MIS_SUBMENU, 0, 2, "~Edit",
                            {{MIS_TEXT, 0, kUndo, "~Undo", {}}, {MIS_TEXT, 0, kRedo, "~Redo", {}}}},
           MenuTemplateItem{MIS_TEXT, 0, kHelp, "~Help", {}},
       }});
  return blob;
}

}  // namespace

void MenuTest::SetUp() {
  FrameTest::SetUp();
  // The template has to be registered under its id before WinLoadMenu asks for that id below.
  res::Register(res::Type::Menu, kTestMenu, TestMenuBlob());
  ULONG flags = kClockFlags;
  frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Logger", "Menus", 0, 0, 0, &client);
  ASSERT_NE(frame, 0u);
  menu = WinLoadMenu(frame, 0, kTestMenu);
  ASSERT_NE(menu, 0u);
  WinSetWindowPos(frame, 0, static_cast<SHORT>(kFrameRect.xLeft), static_cast<SHORT>(kFrameRect.yBottom),
                  static_cast<SHORT>(kFrameRect.width()), static_cast<SHORT>(kFrameRect.height()),
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  drain();
  log().clear();
}

device::NativeId MenuTest::pulldown() {
  for (device::NativeId id : dev().windows()) {
    const auto* s = dev().state(id);
    if (s && s->visible && s->kind == device::WindowKind::Popup) return id;
  }
  return 0;
}

Rect MenuTest::pulldownRect() {
  device::NativeId id = pulldown();
  return id ? dev().state(id)->rect : Rect{};
}

// Needs the pulldown of that bar item to be open, since its place is taken from the window found
// on the desktop; `i` counts separators too and is not range checked.
Point MenuTest::pulldownItem(int bar, int i) {
  win::MenuModel system = win::SystemMenuFor(frame);
  const win::MenuModel* model = bar < 0 ? &system : win::QueryMenuModel(menu);
  HPS hps = WinGetPS(frame);
  win::PulldownLayout layout = win::LayoutPulldown(hps, model->at(bar < 0 ? 0 : bar)->submenu, 0);
  WinReleasePS(hps);
  Rect r = pulldownRect();
  const Rect& item = layout.items[static_cast<std::size_t>(i)];
  // The layout's y runs up from its bottom, so the item is placed by its distance from the top.
  // With the pulldown's top at 380, a layout 100 high and an item from 60 to 80, the middle is 380
  // - 100 + 70 = 350.
  return {r.xLeft + r.width() / 2, r.yTop - layout.size.cy + (item.yBottom + item.yTop) / 2};
}

Rect MenuTest::barItemRect(int bar) {
  const win::MenuModel* model = win::QueryMenuModel(menu);
  HPS hps = WinGetPS(menu);
  RECTL bounds;
  WinQueryWindowRect(menu, &bounds);
  auto rects = win::LayoutMenuBar(hps, *model, win::RectFromRectl(bounds));
  WinReleasePS(hps);
  return rects[static_cast<std::size_t>(bar)];
}

Point MenuTest::barItem(int bar) {
  Rect r = barItemRect(bar);
  POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
  WinMapWindowPoints(menu, HWND_DESKTOP, &p, 1);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

std::vector<std::pair<USHORT, USHORT>> MenuTest::commands() {
  std::vector<std::pair<USHORT, USHORT>> out;
  for (const Seen& s : log().of(client))
    if (s.msg == WM_COMMAND || s.msg == WM_SYSCOMMAND || s.msg == WM_HELP)
      out.push_back({s.msg, static_cast<USHORT>(s.mp1 & 0xFFFF)});
  return out;
}

USHORT MenuTest::attr(USHORT id, USHORT mask) {
  // TRUE makes the menu search its submenus as well, so the id of a pulldown item works here.
  return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
}

void MenuTest::setAttr(USHORT id, USHORT mask, bool on) {
  // The last short holds the new values of the bits in mask; ~mask has every one of them clear,
  // which switches them off.
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(mask, on ? mask : ~mask));
}

}  // namespace tavro::frametest
