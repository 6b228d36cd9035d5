// Accelerator tables (resource type AccelTable).
//
// Binary layout, little-endian, no padding:
//
//   AccelTable  u16 cAccel     number of entries
//               u16 codepage   code page of the character keys (850)
//               Entry[cAccel]
//   Entry       u16 fs         AF_* flags: AF_CHAR, AF_VIRTUALKEY or AF_SCANCODE
//                              says what `key` is; AF_SHIFT, AF_CONTROL, AF_ALT
//                              the modifiers; AF_SYSCOMMAND / AF_HELP make the
//                              entry produce WM_SYSCOMMAND / WM_HELP instead
//                              of WM_COMMAND
//               u16 key        the character, virtual key or scan code
//               u16 cmd        the command id the key produces
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavro::res {

struct AccelEntry {
  std::uint16_t fs = 0;
  std::uint16_t key = 0;
  std::uint16_t cmd = 0;
  friend bool operator==(const AccelEntry&, const AccelEntry&) = default;
};

struct AccelTable {
  std::uint16_t codepage = 850;
  std::vector<AccelEntry> entries;
};

std::vector<std::uint8_t> EncodeAccelTable(const AccelTable& table);
std::optional<AccelTable> ParseAccelTable(std::span<const std::uint8_t> blob);

}  // namespace tavro::res
