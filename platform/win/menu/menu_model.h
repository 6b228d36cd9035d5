// The items of a menu: what a menu window holds, draws and hit-tests. A menu
// bar's items may carry submenus (MIS_SUBMENU), whose items are searched
// when a message asks to include submenus.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/res/menu_format.h"
#include "pm/win.h"

namespace tavro::win {

struct MenuItem {
  USHORT style = 0;
  USHORT attribute = 0;
  USHORT id = 0;
  std::string text;  // code page 850, '~' before the mnemonic, '\t' before the accelerator text
  std::vector<MenuItem> submenu;

  bool hasSubmenu() const { return (style & MIS_SUBMENU) != 0; }
  bool isSeparator() const { return (style & MIS_SEPARATOR) != 0; }
  bool isChecked() const { return (attribute & MIA_CHECKED) != 0; }
  bool isDisabled() const { return (attribute & MIA_DISABLED) != 0; }
};

// An item's text taken apart for drawing: the label without '~', the index
// of the mnemonic letter in the label (-1 if none), the accelerator text.
struct MenuText {
  std::string label;
  int mnemonic = -1;
  std::string accelerator;
};
MenuText SplitMenuText(std::string_view text);

// New attributes: the bits of `mask` take the bits of `value`, the rest stay.
// So value == mask sets the bits and value == ~mask clears them.
constexpr USHORT ApplyItemAttributes(USHORT attribute, USHORT mask, USHORT value) {
  return static_cast<USHORT>((attribute & ~mask) | (value & mask));
}

class MenuModel {
 public:
  MenuModel() = default;
  explicit MenuModel(std::vector<MenuItem> items) : items_(std::move(items)) {}
  static MenuModel FromTemplate(const res::MenuTemplate& menu);

  std::span<const MenuItem> items() const { return items_; }
  // The first item with this id in template order: at this level, and with
  // searchSubmenus also inside submenus (depth first). Null if none.
  MenuItem* find(USHORT id, bool searchSubmenus);
  const MenuItem* find(USHORT id, bool searchSubmenus) const;
  const MenuItem* at(int position) const;  // bar level
  // Could the user choose the item: it exists, is no separator, and neither
  // it nor a submenu item on its way is disabled.
  bool isSelectable(USHORT id, bool searchSubmenus) const;

 private:
  std::vector<MenuItem> items_;
};

// The model of a menu window, null when hwnd is no menu window. Valid until
// the window is destroyed.
MenuModel* QueryMenuModel(HWND hwndMenu);

}  // namespace tavro::win
