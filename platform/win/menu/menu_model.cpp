/*
 * Converts menu templates into item trees, splits item texts and searches the trees by id. Both
 * searches go depth first in template order, looking into an item's submenu before its next
 * sibling, so where ids repeat the earlier item is met first.
 */
#include "platform/win/menu/menu_model.h"

namespace tavro::win {

namespace {

std::vector<MenuItem> FromTemplateItems(const std::vector<res::MenuTemplateItem>& in) {
  std::vector<MenuItem> out;
  out.reserve(in.size());
  for (const auto& t : in) out.push_back({t.style, t.attribute, t.id, t.text, FromTemplateItems(t.submenu)});
  return out;
}

template <typename Item>
Item* FindIn(std::span<Item> items, USHORT id, bool searchSubmenus) {
  for (auto& item : items) {
    if (item.id == id) return &item;
    if (searchSubmenus && item.hasSubmenu()) {
      if (Item* found = FindIn(std::span<Item>(item.submenu), id, true)) return found;
    }
  }
  return nullptr;
}

// Whether the item is reachable through enabled items only.
bool SelectableIn(std::span<const MenuItem> items, USHORT id, bool searchSubmenus) {
  for (const auto& item : items) {
    // The first match settles its own level, even when disabled. A false from a submenu does not
    // stop the caller, which goes on with the items after it.
    if (item.id == id && !item.isSeparator()) return !item.isDisabled();
    if (searchSubmenus && item.hasSubmenu() && !item.isDisabled() && SelectableIn(item.submenu, id, true)) return true;
  }
  return false;
}

}  // namespace

MenuText SplitMenuText(std::string_view text) {
  MenuText out;
  std::size_t tab = text.find('\t');
  std::string_view label = text.substr(0, tab);
  if (tab != std::string_view::npos) out.accelerator = std::string(text.substr(tab + 1));
  // Each '~' with something after it is dropped, and the first one sets the mnemonic to the
  // label's length so far: "Save ~as" gives "Save as" and 5. A '~' at the very end is kept as
  // text, so the mnemonic index lies within the label.
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '~' && i + 1 < label.size()) {
      if (out.mnemonic < 0) out.mnemonic = static_cast<int>(out.label.size());
      continue;
    }
    out.label += label[i];
  }
  return out;
}

MenuModel MenuModel::FromTemplate(const res::MenuTemplate& menu) { return MenuModel(FromTemplateItems(menu.items)); }

MenuItem* MenuModel::find(USHORT id, bool searchSubmenus) {
  return FindIn(std::span<MenuItem>(items_), id, searchSubmenus);
}

const MenuItem* MenuModel::find(USHORT id, bool searchSubmenus) const {
  return FindIn(std::span<const MenuItem>(items_), id, searchSubmenus);
}

const MenuItem* MenuModel::at(int position) const {
  return position >= 0 && position < static_cast<int>(items_.size()) ? &items_[position] : nullptr;
}

bool MenuModel::isSelectable(USHORT id, bool searchSubmenus) const { return SelectableIn(items_, id, searchSubmenus); }

}  // namespace tavro::win
