// A menu bar's look: where its items lie and how it is painted: item labels
// left to right, breaking onto further rows where the bar is too narrow for
// them, black on the menu colour above a dark line, the mnemonics
// underlined, the disabled ones greyed, the selected one inverted.
#pragma once

#include <vector>

#include "platform/base/geometry.h"
#include "platform/win/menu/menu_model.h"

namespace tavro::win {

// Pels left and right of each label, and before the first item.
inline constexpr int kMenuBarItemPad = 6;
inline constexpr int kMenuBarIndent = 2;

// The rectangle of each bar item in a bar of the given rectangle (window
// coordinates), measured with the presentation space's font: rows of
// SV_CYMENU from the top, each item on the first row with room for it. An
// item wider than the bar is cut at its right; items on rows below the bar's
// bottom get empty rectangles.
std::vector<Rect> LayoutMenuBar(HPS hps, const MenuModel& model, const Rect& bar);
// How many rows a menu window's items take in a bar this wide (at least 1):
// the frame gives its menu bar that many times SV_CYMENU.
int MenuBarRows(HWND hwndMenu, int width);
// The bar item under a point (window coordinates), -1 if none.
int MenuBarItemAt(HPS hps, const MenuModel& model, const Rect& bar, Point p);

void PaintMenuBar(HWND hwndMenu, const MenuModel* model);

}  // namespace tavro::win
