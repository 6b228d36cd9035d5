/*
 * Measures, hit-tests and paints a pulldown. LayoutPulldown makes one rectangle per item, and
 * PulldownItemAt and PaintPulldown work from that same layout, so what is drawn and what is hit
 * agree. Y grows upwards, so the first item has the highest coordinates. Sizes are given in 96-dpi
 * pels and go through Px before use.
 */
#include "platform/win/menu/menu_pulldown.h"

#include <algorithm>

#include "platform/win/frame/frame_look.h"
#include "platform/win/rect_util.h"
#include "platform/win/sysvalues.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::win {

namespace {

// 96-dpi pels; a finer display scales them as it does the frame's metrics.
constexpr int kBorder = 1;
constexpr int kCheckColumn = 16;   // left of the labels
constexpr int kAccelGap = 24;      // between the widest label and the accelerators
constexpr int kRightMargin = 10;
constexpr int kRowPadding = 3;     // above and below the text
constexpr int kSeparatorHeight = 7;
constexpr int kCheckWidth = 7, kCheckThickness = 2;

int Px(int pelsAt96) { return static_cast<int>(DisplayPels(pelsAt96)); }

Size TextSize(HPS hps, const std::string& text) {
  // An empty text has no width, which lets LayoutPulldown tell that no item has an accelerator.
  if (text.empty()) return {};
  RECTL extent{0, 0, 0x7FFF, 0x7FFF};
  // DT_MNEMONIC is set here as in DrawLabel, so that the measured width is that of the text as
  // drawn.
  WinDrawText(hps, static_cast<LONG>(text.size()), const_cast<PCH>(text.data()), &extent, 0, 0,
              DT_LEFT | DT_BOTTOM | DT_QUERYEXTENT | DT_MNEMONIC);
  return {static_cast<int>(extent.xRight - extent.xLeft), static_cast<int>(extent.yTop - extent.yBottom)};
}

// The label part of an item's text, '~' kept for DT_MNEMONIC.
std::string LabelOf(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string AcceleratorOf(const std::string& text) {
  std::size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

}  // namespace

PulldownLayout LayoutPulldown(HPS hps, std::span<const MenuItem> items, int minWidth) {
  const int border = Px(kBorder), checkColumn = Px(kCheckColumn), accelGap = Px(kAccelGap);
  const int separatorHeight = Px(kSeparatorHeight);
  int rowHeight = TextSize(hps, "Mg").cy + 2 * Px(kRowPadding);
  int labelWidth = 0, accelWidth = 0;
  for (const MenuItem& item : items) {
    if (item.isSeparator()) continue;
    labelWidth = std::max(labelWidth, TextSize(hps, LabelOf(item.text)).cx);
    accelWidth = std::max(accelWidth, TextSize(hps, AcceleratorOf(item.text)).cx);
  }
  // With nothing scaled, a widest label of 80 and a widest accelerator of 30 give 2 + 16 + 80 + 24
  // + 30 + 10 = 162 pels. Without accelerators the gap goes too, leaving 108.
  int width = 2 * border + checkColumn + labelWidth + (accelWidth ? accelGap + accelWidth : 0) + Px(kRightMargin);
  width = std::max(width, minWidth);
  int height = 2 * border;
  for (const MenuItem& item : items) height += item.isSeparator() ? separatorHeight : rowHeight;

  PulldownLayout layout;
  layout.size = {width, height};
  // In that example the accelerators begin at 121 and end at 151, just short of the right margin
  // and border. Width added by minWidth falls to the right of them.
  layout.accelerators = border + checkColumn + labelWidth + accelGap;
  // Rows are stacked downwards from the inside of the top border. A row of 20, a separator of 7
  // and another row of 20 with a border of 1 make a height of 49 and the spans 28 to 48, 21 to 28
  // and 1 to 21.
  int top = height - border;
  for (const MenuItem& item : items) {
    int h = item.isSeparator() ? separatorHeight : rowHeight;
    layout.items.push_back({border, top - h, width - border, top});
    top -= h;
  }
  return layout;
}

int PulldownItemAt(const PulldownLayout& layout, Point p) {
  for (std::size_t i = 0; i < layout.items.size(); ++i)
    if (layout.items[i].contains(p)) return static_cast<int>(i);
  return -1;
}

ItemColors ColorsOf(bool highlighted) {
  // Highlighting swaps the two colours, so text and check mark stay readable on the filled row.
  return highlighted ? ItemColors{SYSCLR_MENU, SYSCLR_MENUTEXT} : ItemColors{SYSCLR_MENUTEXT, SYSCLR_MENU};
}

void DrawLabel(HPS hps, const std::string& text, const Rect& r, ItemColors c, bool disabled, ULONG align) {
  if (text.empty() || r.empty()) return;
  RECTL rcl = RectlFromRect(r);
  WinDrawText(hps, static_cast<LONG>(text.size()), const_cast<PCH>(text.data()), &rcl, c.fore, c.back,
              align | DT_VCENTER | DT_MNEMONIC | (disabled ? DT_HALFTONE : 0));
}

void DrawCheckMark(HPS hps, const Rect& r, LONG color) {
  // A tick seven pels wide at 96 dpi: a short stroke down to the left, a
  // long one up to the right, each two pels thick; a finer display draws
  // each column and the thickness at its scale.
  constexpr int kLow[kCheckWidth] = {3, 2, 1, 2, 3, 4, 5};
  const int width = Px(kCheckWidth), thickness = Px(kCheckThickness);
  int x0 = r.xLeft + (r.width() - width) / 2;
  int y0 = r.yBottom + (r.height() - width) / 2;
  for (int i = 0; i < kCheckWidth; ++i) {
    // Each edge is computed from its column number, so neighbouring columns share an edge and
    // rounding leaves no gaps. At a width of 14, column 2 spans 4 to 6 and starts 2 above the
    // base.
    int left = i * width / kCheckWidth, right = (i + 1) * width / kCheckWidth;
    int low = kLow[i] * width / kCheckWidth;
    look::Fill(hps, {x0 + left, y0 + low, x0 + right, y0 + low + thickness}, color);
  }
}

void PaintPulldown(HPS hps, std::span<const MenuItem> items, const PulldownLayout& layout, int highlighted) {
  Rect all{0, 0, layout.size.cx, layout.size.cy};
  look::Fill(hps, all, SYSCLR_MENU);
  // A thicker border is drawn as nested outlines, each one pel further in.
  for (int i = 0, border = Px(kBorder); i < border; ++i)
    look::Outline(hps, {all.xLeft + i, all.yBottom + i, all.xRight - i, all.yTop - i}, SYSCLR_WINDOWFRAME);
  // Bounded by both lists, so a layout made for a different number of items is not read past its
  // end.
  for (std::size_t i = 0; i < items.size() && i < layout.items.size(); ++i) {
    const MenuItem& item = items[i];
    const Rect& r = layout.items[i];
    if (item.isSeparator()) {
      int y = r.yBottom + r.height() / 2;
      look::Fill(hps, {r.xLeft, y, r.xRight, y + Px(kBorder)}, SYSCLR_MENUTEXT);
      continue;
    }
    ItemColors c = ColorsOf(static_cast<int>(i) == highlighted);
    // Other rows need no fill, as the whole window already has the menu colour.
    if (static_cast<int>(i) == highlighted) look::Fill(hps, r, c.back);
    const int checkColumn = Px(kCheckColumn), rightMargin = Px(kRightMargin);
    if (item.isChecked()) DrawCheckMark(hps, {r.xLeft, r.yBottom, r.xLeft + checkColumn, r.yTop}, c.fore);
    Rect label{r.xLeft + checkColumn, r.yBottom, r.xRight - rightMargin, r.yTop};
    DrawLabel(hps, LabelOf(item.text), label, c, item.isDisabled(), DT_LEFT);
    Rect accel{layout.accelerators, r.yBottom, r.xRight - rightMargin, r.yTop};
    DrawLabel(hps, AcceleratorOf(item.text), accel, c, item.isDisabled(), DT_LEFT);
  }
}

}  // namespace tavro::win
