// Icons and pointers (resource type Pointer): monochrome images with an AND
// and an XOR mask.
//
// Binary layout, little-endian, no padding:
//
//   Icon  u16 usType      kIconType ("IC")
//         u16 codepage    850
//         u16 cx, cy      size in pels (at most kMaxIconSize each)
//         u16 cBitCount   1
//         u16 xHotspot, yHotspot   the pointer's hot spot, from the bottom left
//         u16 cColors     2
//         u32 argbColor[2]   0x00RRGGBB of colour 0 and colour 1
//         u8  andMask[cy * stride]
//         u8  xorMask[cy * stride]
//
// Each mask row is stride = 4 * ceil(cx / 32) bytes, rows from the bottom row
// up, the leftmost pel in the most significant bit of the row's first byte.
// A pel's AND and XOR bits together say what it shows:
//
//   AND 0, XOR 0: colour 0      AND 1, XOR 0: transparent (what lies beneath)
//   AND 0, XOR 1: colour 1      AND 1, XOR 1: what lies beneath, inverted
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavro::res {

inline constexpr std::uint16_t kIconType = 0x4349;  // "IC"
inline constexpr int kMaxIconSize = 256;

enum class IconPel { Color0, Color1, Transparent, Inverted };

struct Icon {
  std::uint16_t codepage = 850;
  int cx = 0;
  int cy = 0;
  int xHotspot = 0;
  int yHotspot = 0;
  std::array<std::uint32_t, 2> colors{0x000000, 0xFFFFFF};
  std::vector<std::uint8_t> andMask;
  std::vector<std::uint8_t> xorMask;

  static int Stride(int cx) { return 4 * ((cx + 31) / 32); }
  // Pel (x, y), y counted from the bottom row.
  IconPel pel(int x, int y) const;
  void setPel(int x, int y, IconPel value);
  // An icon of the given size, every pel transparent.
  static Icon Blank(int cx, int cy);
};

std::vector<std::uint8_t> EncodeIcon(const Icon& icon);
std::optional<Icon> ParseIcon(std::span<const std::uint8_t> blob);

}  // namespace tavro::res
