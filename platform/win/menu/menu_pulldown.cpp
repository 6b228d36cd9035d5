#include "platform/win/menu/menu_pulldown.h"

#include <algorithm>

#include "platform/win/frame/frame_look.h"
#include "platform/win/rect_util.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::win {

namespace {

constexpr int kBorder = 1;
constexpr int kCheckColumn = 16;   // left of the labels
constexpr int kAccelGap = 24;      // between the widest label and the accelerators
constexpr int kRightMargin = 10;
constexpr int kRowPadding = 3;     // above and below the text
constexpr int kSeparatorHeight = 7;

Size TextSize(HPS hps, const std::string& text) {
  if (text.empty()) return {};
  RECTL extent{0, 0, 0x7FFF, 0x7FFF};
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
  int rowHeight = TextSize(hps, "Mg").cy + 2 * kRowPadding;
  int labelWidth = 0, accelWidth = 0;
  for (const MenuItem& item : items) {
    if (item.isSeparator()) continue;
    labelWidth = std::max(labelWidth, TextSize(hps, LabelOf(item.text)).cx);
    accelWidth = std::max(accelWidth, TextSize(hps, AcceleratorOf(item.text)).cx);
  }
  int width = 2 * kBorder + kCheckColumn + labelWidth + (accelWidth ? kAccelGap + accelWidth : 0) + kRightMargin;
  width = std::max(width, minWidth);
  int height = 2 * kBorder;
  for (const MenuItem& item : items) height += item.isSeparator() ? kSeparatorHeight : rowHeight;

  PulldownLayout layout;
  layout.size = {width, height};
  layout.accelerators = kBorder + kCheckColumn + labelWidth + kAccelGap;
  int top = height - kBorder;
  for (const MenuItem& item : items) {
    int h = item.isSeparator() ? kSeparatorHeight : rowHeight;
    layout.items.push_back({kBorder, top - h, width - kBorder, top});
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
  return highlighted ? ItemColors{SYSCLR_MENU, SYSCLR_MENUTEXT} : ItemColors{SYSCLR_MENUTEXT, SYSCLR_MENU};
}

void DrawLabel(HPS hps, const std::string& text, const Rect& r, ItemColors c, bool disabled, ULONG align) {
  if (text.empty() || r.empty()) return;
  RECTL rcl = RectlFromRect(r);
  WinDrawText(hps, static_cast<LONG>(text.size()), const_cast<PCH>(text.data()), &rcl, c.fore, c.back,
              align | DT_VCENTER | DT_MNEMONIC | (disabled ? DT_HALFTONE : 0));
}

void DrawCheckMark(HPS hps, const Rect& r, LONG color) {
  // A tick seven pels wide: a short stroke down to the left, a long one up
  // to the right, each two pels thick.
  constexpr int kLow[7] = {3, 2, 1, 2, 3, 4, 5};
  int x0 = r.xLeft + (r.width() - 7) / 2;
  int y0 = r.yBottom + (r.height() - 7) / 2;
  for (int i = 0; i < 7; ++i) look::Fill(hps, {x0 + i, y0 + kLow[i], x0 + i + 1, y0 + kLow[i] + 2}, color);
}

void PaintPulldown(HPS hps, std::span<const MenuItem> items, const PulldownLayout& layout, int highlighted) {
  Rect all{0, 0, layout.size.cx, layout.size.cy};
  look::Fill(hps, all, SYSCLR_MENU);
  look::Outline(hps, all, SYSCLR_WINDOWFRAME);
  for (std::size_t i = 0; i < items.size() && i < layout.items.size(); ++i) {
    const MenuItem& item = items[i];
    const Rect& r = layout.items[i];
    if (item.isSeparator()) {
      int y = r.yBottom + r.height() / 2;
      look::Fill(hps, {r.xLeft, y, r.xRight, y + 1}, SYSCLR_MENUTEXT);
      continue;
    }
    ItemColors c = ColorsOf(static_cast<int>(i) == highlighted);
    if (static_cast<int>(i) == highlighted) look::Fill(hps, r, c.back);
    if (item.isChecked()) DrawCheckMark(hps, {r.xLeft, r.yBottom, r.xLeft + kCheckColumn, r.yTop}, c.fore);
    Rect label{r.xLeft + kCheckColumn, r.yBottom, r.xRight - kRightMargin, r.yTop};
    DrawLabel(hps, LabelOf(item.text), label, c, item.isDisabled(), DT_LEFT);
    Rect accel{layout.accelerators, r.yBottom, r.xRight - kRightMargin, r.yTop};
    DrawLabel(hps, AcceleratorOf(item.text), accel, c, item.isDisabled(), DT_LEFT);
  }
}

}  // namespace tavro::win
