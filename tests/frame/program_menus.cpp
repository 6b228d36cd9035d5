/*
 * Works out where to click in the program's menus by running the menu code's own layout functions
 * on the live windows, and finds an open pulldown among the device's visible popup windows. Item
 * rows are laid out relative to the pulldown, so its corner on the desktop is added to reach a
 * point to click. That is why a pulldown must be open before its items are asked for.
 */
#include "program_menus.h"

#include "platform/win/menu/menu_bar.h"
#include "platform/win/menu/menu_pulldown.h"
#include "platform/win/rect_util.h"
#include "platform/win/menu/system_menu.h"

namespace tavro::frametest {

namespace {

// A negative bar means the system menu, whose only used entry is at index 0. Its model is a local
// that the pointer refers to, so it has to stay in scope until the layout is done.
win::PulldownLayout LayoutOf(int bar) {
  win::MenuModel system = win::SystemMenuFor(hwndFrame);
  const win::MenuModel* model = bar < 0 ? &system : win::QueryMenuModel(hwndMenu);
  if (bar < 0) bar = 0;
  HPS ps = WinGetPS(hwndFrame);
  win::PulldownLayout layout = win::LayoutPulldown(ps, model->at(bar)->submenu, 0);
  WinReleasePS(ps);
  return layout;
}

}  // namespace

Point BarItem(int bar) {
  const win::MenuModel* model = win::QueryMenuModel(hwndMenu);
  HPS ps = WinGetPS(hwndMenu);
  RECTL bounds;
  WinQueryWindowRect(hwndMenu, &bounds);
  Rect r = win::LayoutMenuBar(ps, *model, win::RectFromRectl(bounds))[static_cast<std::size_t>(bar)];
  WinReleasePS(ps);
  POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
  WinMapWindowPoints(hwndMenu, HWND_DESKTOP, &p, 1);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

device::NativeId PulldownWindow(scenario::Desk& d) {
  for (device::NativeId id : d.device().windows()) {
    const auto* s = d.device().state(id);
    if (s && s->visible && s->kind == device::WindowKind::Popup) return id;
  }
  return 0;
}

std::optional<Rect> OpenPulldown(scenario::Desk& d) {
  if (device::NativeId id = PulldownWindow(d)) return d.device().state(id)->rect;
  return std::nullopt;
}

Point PulldownItem(scenario::Desk& d, int bar, int item) {
  Rect r = OpenPulldown(d).value_or(Rect{});
  Rect row = LayoutOf(bar).items[static_cast<std::size_t>(item)];
  // 30 pels in lies beyond the 16 pel check column, on the label.
  return {r.xLeft + row.xLeft + 30, r.yBottom + (row.yBottom + row.yTop) / 2};
}

Point SystemMenuItem(scenario::Desk& d, int item) { return PulldownItem(d, -1, item); }

ItemLook LookOf(scenario::Desk& d, int bar, int item) {
  device::NativeId id = PulldownWindow(d);
  // With no pulldown open the result equals that of an unchecked, enabled item.
  if (!id) return {};
  Rect row = LayoutOf(bar).items[static_cast<std::size_t>(item)];
  ItemLook look;
  bool black = false;
  for (int y = row.yBottom; y < row.yTop; ++y)
    for (int x = row.xLeft; x < row.xRight; ++x) {
      bool ink = d.device().pel(id, {x, y}) == 0x000000u;
      if (x < row.xLeft + 16) look.checkMark = look.checkMark || ink;
      else black = black || ink;
    }
  look.greyed = !black;
  return look;
}

}  // namespace tavro::frametest
