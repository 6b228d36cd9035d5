// String tables (resource type StringTable): strings come in bundles of
// sixteen consecutive ids; bundle n holds ids 16n to 16n + 15 and is
// registered under resource id n.
//
// Binary layout, little-endian, no padding:
//
//   Bundle  u16 codepage   code page of the texts (850)
//           u16 idFirst    first string id, a multiple of 16
//           String[16]     in id order
//   String  u8  cch        bytes of text that follow, no terminator (0: empty)
//           u8  text[cch]
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavro::res {

inline constexpr int kStringsPerBundle = 16;

constexpr std::uint16_t StringBundleId(std::uint16_t stringId) { return stringId / kStringsPerBundle; }

struct StringBundle {
  std::uint16_t codepage = 850;
  std::uint16_t idFirst = 0;
  std::array<std::string, kStringsPerBundle> strings;
};

std::vector<std::uint8_t> EncodeStringBundle(const StringBundle& bundle);
std::optional<StringBundle> ParseStringBundle(std::span<const std::uint8_t> blob);

}  // namespace tavro::res
