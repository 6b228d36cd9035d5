// A menu bar's look: where its items lie and how it is painted: item labels
// in a row, black on the menu colour above a dark line, the mnemonics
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
// coordinates), measured with the presentation space's font. Items past the
// right edge get empty rectangles.
std::vector<Rect> LayoutMenuBar(HPS hps, const MenuModel& model, const Rect& bar);
// The bar item under a point (window coordinates), -1 if none.
int MenuBarItemAt(HPS hps, const MenuModel& model, const Rect& bar, Point p);

void PaintMenuBar(HWND hwndMenu, const MenuModel* model);

}  // namespace tavro::win
