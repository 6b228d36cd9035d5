#include "platform/win/menu/menu_bar.h"

#include "platform/win/frame/frame_look.h"
#include "platform/win/menu/menu_pulldown.h"
#include "platform/win/menu/menu_session.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {

int LabelWidth(HPS hps, const std::string& label) {
  RECTL extent{0, 0, 0x7FFF, 0x7FFF};
  WinDrawText(hps, static_cast<LONG>(label.size()), const_cast<PCH>(label.data()), &extent, 0, 0,
              DT_LEFT | DT_BOTTOM | DT_QUERYEXTENT);
  return static_cast<int>(extent.xRight - extent.xLeft);
}

}  // namespace

std::vector<Rect> LayoutMenuBar(HPS hps, const MenuModel& model, const Rect& bar) {
  std::vector<Rect> rects;
  int x = bar.xLeft + kMenuBarIndent;
  for (const auto& item : model.items()) {
    int width = item.isSeparator() ? kMenuBarItemPad : LabelWidth(hps, SplitMenuText(item.text).label) + 2 * kMenuBarItemPad;
    Rect r{x, bar.yBottom, x + width, bar.yTop};
    rects.push_back(r.xRight <= bar.xRight ? r : Rect{});
    x += width;
  }
  return rects;
}

int MenuBarItemAt(HPS hps, const MenuModel& model, const Rect& bar, Point p) {
  auto rects = LayoutMenuBar(hps, model, bar);
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(p)) return static_cast<int>(i);
  return -1;
}

void PaintMenuBar(HWND hwndMenu, const MenuModel* model) {
  HPS hps = WinBeginPaint(hwndMenu, NULLHANDLE, nullptr);
  if (!hps) return;
  RECTL rcl;
  WinQueryWindowRect(hwndMenu, &rcl);
  Rect all{static_cast<int>(rcl.xLeft), static_cast<int>(rcl.yBottom), static_cast<int>(rcl.xRight),
           static_cast<int>(rcl.yTop)};
  // Black on the menu colour above a dark line; the selected item inverted.
  look::Fill(hps, all, SYSCLR_MENU);
  look::Fill(hps, {all.xLeft, all.yBottom, all.xRight, all.yBottom + 1}, SYSCLR_WINDOWFRAME);
  if (model) {
    auto rects = LayoutMenuBar(hps, *model, all);
    auto items = model->items();
    int selected = HighlightedBarItem(hwndMenu);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (rects[i].empty() || items[i].isSeparator()) continue;
      Rect r{rects[i].xLeft, rects[i].yBottom + 1, rects[i].xRight, rects[i].yTop};
      ItemColors c = ColorsOf(static_cast<int>(i) == selected);
      if (static_cast<int>(i) == selected) look::Fill(hps, r, c.back);
      std::string label = items[i].text.substr(0, items[i].text.find('\t'));
      DrawLabel(hps, label, r, c, items[i].isDisabled(), DT_CENTER);
    }
  }
  WinEndPaint(hps);
}

}  // namespace tavro::win
