// Menu templates (resource type Menu).
//
// Binary layout, little-endian, no padding:
//
//   MenuTemplate  u16 cb          size of the whole template in bytes
//                 u16 version     kMenuTemplateVersion (1)
//                 u16 codepage    code page of the item texts (850)
//                 Level           the menu bar (or popup) items
//   Level         u16 cItems      items at this level, then the items in order
//   Item          u16 afStyle     MIS_* style bits
//                 u16 afAttribute MIA_* attribute bits
//                 u16 id          command id (0xFFFF for separators)
//                 u16 cchText     bytes of text that follow, no terminator
//                 u8  text[cchText]   with '~' before the mnemonic, '\t' before
//                                      the accelerator text
//                 Level           present only when afStyle has MIS_SUBMENU
//
// A parser accepts nesting up to kMaxMenuDepth levels and nothing after the
// template's last byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavro::res {

inline constexpr std::uint16_t kMenuTemplateVersion = 1;
inline constexpr int kMaxMenuDepth = 8;

struct MenuTemplateItem {
  std::uint16_t style = 0;
  std::uint16_t attribute = 0;
  std::uint16_t id = 0;
  std::string text;
  std::vector<MenuTemplateItem> submenu;  // items of the submenu (MIS_SUBMENU)
};

struct MenuTemplate {
  std::uint16_t codepage = 850;
  std::vector<MenuTemplateItem> items;
};

std::vector<std::uint8_t> EncodeMenuTemplate(const MenuTemplate& menu);
std::optional<MenuTemplate> ParseMenuTemplate(std::span<const std::uint8_t> blob);

}  // namespace tavro::res
