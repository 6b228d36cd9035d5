#include "platform/win/menu/menu_bar.h"

#include <algorithm>

#include "platform/win/frame/frame_look.h"
#include "platform/win/menu/menu_pulldown.h"
#include "platform/win/menu/menu_session.h"
#include "platform/win/sysvalues.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {

int LabelWidth(HPS hps, const std::string& label) {
  RECTL extent{0, 0, 0x7FFF, 0x7FFF};
  WinDrawText(hps, static_cast<LONG>(label.size()), const_cast<PCH>(label.data()), &extent, 0, 0,
              DT_LEFT | DT_BOTTOM | DT_QUERYEXTENT);
  return static_cast<int>(extent.xRight - extent.xLeft);
}

// Where each item lies when the bar is `width` pels wide: its row (0 at
// the top) and its left and right edge from the bar's left.
struct Placed {
  int row;
  int left;
  int right;
};

std::vector<Placed> Flow(HPS hps, const MenuModel& model, int width) {
  std::vector<Placed> placed;
  int row = 0, x = kMenuBarIndent;
  for (const auto& item : model.items()) {
    int w = item.isSeparator() ? kMenuBarItemPad : LabelWidth(hps, SplitMenuText(item.text).label) + 2 * kMenuBarItemPad;
    // An item that does not fit what is left of its row starts the next;
    // one wider than the whole bar has a row of its own.
    if (x > kMenuBarIndent && x + w > width) {
      ++row;
      x = kMenuBarIndent;
    }
    placed.push_back({row, x, x + w});
    x += w;
  }
  return placed;
}

}  // namespace

std::vector<Rect> LayoutMenuBar(HPS hps, const MenuModel& model, const Rect& bar) {
  int cy = static_cast<int>(SysValue(SV_CYMENU));
  std::vector<Rect> rects;
  for (const Placed& p : Flow(hps, model, bar.width())) {
    int top = bar.yTop - p.row * cy;
    rects.push_back(Rect{bar.xLeft + p.left, top - cy, bar.xLeft + p.right, top}.intersect(bar));
  }
  return rects;
}

int MenuBarRows(HWND hwndMenu, int width) {
  const MenuModel* model = QueryMenuModel(hwndMenu);
  if (!model || model->items().empty()) return 1;
  HPS hps = WinGetPS(hwndMenu);
  if (!hps) return 1;
  int rows = Flow(hps, *model, width).back().row + 1;
  WinReleasePS(hps);
  return rows;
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
      Rect r = rects[i];
      r.yBottom = std::max(r.yBottom, all.yBottom + 1);  // above the bar's bottom line
      ItemColors c = ColorsOf(static_cast<int>(i) == selected);
      if (static_cast<int>(i) == selected) look::Fill(hps, r, c.back);
      std::string label = items[i].text.substr(0, items[i].text.find('\t'));
      DrawLabel(hps, label, r, c, items[i].isDisabled(), DT_CENTER);
    }
  }
  WinEndPaint(hps);
}

}  // namespace tavro::win
