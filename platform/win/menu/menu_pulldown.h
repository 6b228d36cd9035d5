// A pulldown's look: where its items lie and how it is painted. Items are
// rows on the menu colour inside a dark outline: a column for the check
// mark, the label with its mnemonic underlined, the accelerator texts in a
// column of their own; separators are a line across; disabled items are greyed; the
// highlighted item is inverted.
#pragma once

#include <span>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/win/menu/menu_model.h"

namespace tavro::win {

struct PulldownLayout {
  Size size;
  std::vector<Rect> items;  // window coordinates, one per item
  int accelerators = 0;     // where the accelerator texts begin
};

// Measured with the presentation space's font; at least minWidth wide.
PulldownLayout LayoutPulldown(HPS hps, std::span<const MenuItem> items, int minWidth);
int PulldownItemAt(const PulldownLayout& layout, Point p);  // -1 if none
void PaintPulldown(HPS hps, std::span<const MenuItem> items, const PulldownLayout& layout, int highlighted);

// Shared with the menu bar: an item's label with its mnemonic underlined,
// greyed when disabled, inverted when highlighted.
struct ItemColors {
  LONG fore;
  LONG back;
};
ItemColors ColorsOf(bool highlighted);
void DrawLabel(HPS hps, const std::string& text, const Rect& r, ItemColors c, bool disabled, ULONG align);
// A check mark centred in r.
void DrawCheckMark(HPS hps, const Rect& r, LONG color);

}  // namespace tavro::win
