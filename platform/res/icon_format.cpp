/*
 * Encodes and parses two-colour icons and gives access to single pels. A pel is split over two
 * masks of equal size, and Bit and SetBit hold the addressing that pel and setPel use for both.
 * ParseIcon settles the dimensions before it computes the mask size from them.
 */
#include "platform/res/icon_format.h"

#include "platform/res/byte_io.h"

namespace tavro::res {

namespace {

// The row offset plus x / 8 picks the byte. With cx 40 a row takes 8 bytes, so pel (10, 1) is in
// byte 9, shifted right by 5. x and y must lie inside the icon.
bool Bit(const std::vector<std::uint8_t>& mask, int cx, int x, int y) {
  return (mask[y * Icon::Stride(cx) + x / 8] >> (7 - x % 8)) & 1;
}

void SetBit(std::vector<std::uint8_t>& mask, int cx, int x, int y, bool on) {
  std::uint8_t& byte = mask[y * Icon::Stride(cx) + x / 8];
  std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  byte = on ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

}  // namespace

IconPel Icon::pel(int x, int y) const {
  bool a = Bit(andMask, cx, x, y);
  bool b = Bit(xorMask, cx, x, y);
  if (a) return b ? IconPel::Inverted : IconPel::Transparent;
  return b ? IconPel::Color1 : IconPel::Color0;
}

// Both bits are rewritten, so nothing of the pel's earlier value remains.
void Icon::setPel(int x, int y, IconPel value) {
  SetBit(andMask, cx, x, y, value == IconPel::Transparent || value == IconPel::Inverted);
  SetBit(xorMask, cx, x, y, value == IconPel::Color1 || value == IconPel::Inverted);
}

Icon Icon::Blank(int cx, int cy) {
  Icon icon;
  icon.cx = cx;
  icon.cy = cy;
  // AND 1 with XOR 0 is transparent; the fill covers the padding bits at the row ends too.
  icon.andMask.assign(static_cast<std::size_t>(Stride(cx) * cy), 0xFF);
  icon.xorMask.assign(static_cast<std::size_t>(Stride(cx) * cy), 0x00);
  return icon;
}

std::vector<std::uint8_t> EncodeIcon(const Icon& icon) {
  ByteWriter out;
  out.u16(kIconType);
  out.u16(icon.codepage);
  out.u16(static_cast<std::uint16_t>(icon.cx));
  out.u16(static_cast<std::uint16_t>(icon.cy));
  out.u16(1);
  out.u16(static_cast<std::uint16_t>(icon.xHotspot));
  out.u16(static_cast<std::uint16_t>(icon.yHotspot));
  out.u16(2);
  out.u32(icon.colors[0]);
  out.u32(icon.colors[1]);
  out.bytes(icon.andMask);
  out.bytes(icon.xorMask);
  return out.take();
}

std::optional<Icon> ParseIcon(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  Icon icon;
  std::uint16_t type = in.u16();
  icon.codepage = in.u16();
  icon.cx = in.u16();
  icon.cy = in.u16();
  std::uint16_t bitCount = in.u16();
  icon.xHotspot = in.u16();
  icon.yHotspot = in.u16();
  std::uint16_t colorCount = in.u16();
  icon.colors = {in.u32(), in.u32()};
  if (in.failed() || type != kIconType || bitCount != 1 || colorCount != 2) return std::nullopt;
  // Keeps each mask within 32 * 256 = 8192 bytes.
  if (icon.cx <= 0 || icon.cy <= 0 || icon.cx > kMaxIconSize || icon.cy > kMaxIconSize) return std::nullopt;
  std::size_t maskBytes = static_cast<std::size_t>(Icon::Stride(icon.cx) * icon.cy);
  // A 32 by 32 icon has 4 * 32 = 128 bytes per mask, so exactly 256 must remain.
  if (in.remaining() != 2 * maskBytes) return std::nullopt;
  icon.andMask = in.bytes(maskBytes);
  icon.xorMask = in.bytes(maskBytes);
  return icon;
}

}  // namespace tavro::res
