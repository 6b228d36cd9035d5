/*
 * Lays a menu bar's items out in one row from the left, and paints and hit-tests them from that
 * same layout, so that what is drawn and what is pressed agree. The layout is computed anew on
 * each call and nothing is kept between calls.
 */
#include "platform/win/menu_bar.h"

#include "pm/gpi.h"

namespace tavro::win {

namespace {

RECTL ToRectl(const Rect& r) { return {r.xLeft, r.yBottom, r.xRight, r.yTop}; }

int LabelWidth(HPS hps, const std::string& label) {
  RECTL extent{0, 0, 0x7FFF, 0x7FFF};
  // With DT_QUERYEXTENT nothing is drawn; the rectangle, made very large so as not to limit the
  // text, comes back shrunk to its extent.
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
    // An item that does not fit gets an empty rectangle instead of being left out, so the result
    // stays parallel to the model's items and callers may use one index for both. With a right
    // edge of 100, an item from 80 to 110 is blanked, as are those after it.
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
  RECTL update;
  HPS hps = WinBeginPaint(hwndMenu, NULLHANDLE, &update);
  RECTL rcl;
  WinQueryWindowRect(hwndMenu, &rcl);
  WinFillRect(hps, &rcl, SYSCLR_MENU);
  if (model) {
    Rect bar{static_cast<int>(rcl.xLeft), static_cast<int>(rcl.yBottom), static_cast<int>(rcl.xRight),
             static_cast<int>(rcl.yTop)};
    auto rects = LayoutMenuBar(hps, *model, bar);
    auto items = model->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (rects[i].empty() || items[i].isSeparator()) continue;
      std::string label = SplitMenuText(items[i].text).label;
      RECTL r = ToRectl(rects[i]);
      WinDrawText(hps, static_cast<LONG>(label.size()), label.data(), &r,
                  SYSCLR_MENUTEXT, SYSCLR_MENU,
                  DT_CENTER | DT_VCENTER | (items[i].isDisabled() ? DT_HALFTONE : 0));
    }
  }
  WinEndPaint(hps);
}

}  // namespace tavro::win
