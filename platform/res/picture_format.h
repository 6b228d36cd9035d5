// Full-colour pictures of a program's icon for the desktop (resource type
// Picture): what a taskbar and a window manager show for its windows, at
// several sizes. The icon resource of the same id stays the two-colour
// icon the program itself draws (in its about box).
//
// Binary layout, little-endian, no padding:
//
//   Pictures  u16 usType    kPictureType ("PI")
//             u16 cImages   1 to kMaxPictureImages
//             then cImages times:
//               u16 cx, cy        size in pels (1 to kMaxPictureSize each)
//               u32 argb[cx * cy] 0xAARRGGBB, not premultiplied (alpha 0:
//                                 transparent), rows from the top row down
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavro::res {

inline constexpr std::uint16_t kPictureType = 0x4950;  // "PI"
inline constexpr int kMaxPictureSize = 256;
inline constexpr int kMaxPictureImages = 16;

struct PictureImage {
  int cx = 0;
  int cy = 0;
  std::vector<std::uint32_t> argb;  // rows top first
};

std::vector<std::uint8_t> EncodePictures(std::span<const PictureImage> images);
std::optional<std::vector<PictureImage>> ParsePictures(std::span<const std::uint8_t> blob);

}  // namespace tavro::res
