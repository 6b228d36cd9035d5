// Help tables (resource types HelpTable and HelpSubTable). The program
// carries them for a help manager; the platform only stores and parses them.
//
// Binary layout, little-endian, no padding:
//
//   HelpTable     u16 codepage         850
//                 u16 cEntries
//                 HelpItem[cEntries]
//   HelpItem      u16 idAppWindow      the application window the entry is for
//                 u16 idSubTable       resource id of its help sub-table
//                 u16 idExtPanel       the window's extended help panel
//
//   HelpSubTable  u16 codepage         850
//                 u16 cWordsPerEntry   2: the item id and its help panel id
//                 u16 cEntries
//                 u16 words[cEntries * cWordsPerEntry]
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavro::res {

struct HelpItem {
  std::uint16_t idAppWindow = 0;
  std::uint16_t idSubTable = 0;
  std::uint16_t idExtPanel = 0;
  friend bool operator==(const HelpItem&, const HelpItem&) = default;
};

struct HelpTable {
  std::uint16_t codepage = 850;
  std::vector<HelpItem> items;
};

struct HelpSubItem {
  std::uint16_t idItem = 0;
  std::uint16_t idPanel = 0;
  friend bool operator==(const HelpSubItem&, const HelpSubItem&) = default;
};

struct HelpSubTable {
  std::uint16_t codepage = 850;
  std::vector<HelpSubItem> items;
};

std::vector<std::uint8_t> EncodeHelpTable(const HelpTable& table);
std::optional<HelpTable> ParseHelpTable(std::span<const std::uint8_t> blob);
std::vector<std::uint8_t> EncodeHelpSubTable(const HelpSubTable& table);
std::optional<HelpSubTable> ParseHelpSubTable(std::span<const std::uint8_t> blob);

}  // namespace tavro::res
