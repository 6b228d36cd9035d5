/*
 * Translates 0x00RRGGBB words into the pel layout of a screen and back. A PixelConverter is built
 * for one PixelFormat: for channel masks the constructor fills three lookup tables, for a palette
 * it sets up a cache in front of a nearest-colour search over the cells from setPalette. pixel()
 * finds the value for one colour, and convertRow runs it along a row and writes the bytes in the
 * screen's order. The mask arithmetic relies on what PixelFormat::supported checks, so a format
 * should pass that first.
 */
#include "platform/device/pixel_format.h"

#include <bit>
#include <climits>
#include <cstring>

namespace tavro::device {
namespace {

// pixel() masks its index with this minus one, and its hash yields 10 bits, just enough for 1024
// slots.
constexpr std::size_t kRemembered = 1024;  // a power of two

// countr_zero of 0 is 32, and shifting a 32-bit word by that is undefined, hence the guard.
int Shift(std::uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }
int Bits(std::uint32_t mask) { return std::popcount(mask); }
bool Contiguous(std::uint32_t mask) {
  // A run of ones shifted down to bit 0 shares no bit with its successor: 0x7E0 becomes 0x3F, and
  // 0x3F & 0x40 is 0. For 0x5, 5 & 6 leaves 4, so it has a gap.
  std::uint32_t m = mask >> Shift(mask);
  return (m & (m + 1)) == 0;
}

// The 8-bit value v on a channel of `bits` bits, rounded to the nearest step.
std::uint32_t Narrow(std::uint32_t v, int bits) {
  const std::uint32_t top = (1u << bits) - 1;
  // Adding 127, half of 255, rounds to nearest: 128 on 5 bits is (128 * 31 + 127) / 255 = 16.
  return (v * top + 127) / 255;
}
std::uint32_t Widen(std::uint32_t v, int bits) {
  const std::uint32_t top = (1u << bits) - 1;
  // The way back from Narrow, also rounded: 16 on 5 bits gives (16 * 255 + 15) / 31 = 132, so 128
  // does not survive the round trip exactly. A channel without bits gives 0 instead of dividing by
  // zero.
  return top ? (v * 255 + top / 2) / top : 0;
}

long Distance(std::uint32_t a, std::uint32_t b) {
  long dr = static_cast<long>((a >> 16) & 0xFF) - static_cast<long>((b >> 16) & 0xFF);
  long dg = static_cast<long>((a >> 8) & 0xFF) - static_cast<long>((b >> 8) & 0xFF);
  long db = static_cast<long>(a & 0xFF) - static_cast<long>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

bool PixelFormat::isNative() const {
  return kind == Kind::Masks && bitsPerPixel == 32 && !msbFirst && redMask == 0xFF0000 && greenMask == 0xFF00 &&
         blueMask == 0xFF;
}

bool PixelFormat::supported() const {
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  if (depth < 1 || depth > bitsPerPixel || scanlinePad < 8 || scanlinePad % 8) return false;
  // Palette formats are done here, as their masks are not used for conversion.
  if (kind == Kind::Palette) return depth >= 4;
  // One past the largest pel value, in 64 bits because 2^32 does not fit in 32.
  const std::uint64_t limit = bitsPerPixel == 32 ? 0x100000000ull : 1ull << bitsPerPixel;
  for (std::uint32_t m : {redMask, greenMask, blueMask})
    if (!m || !Contiguous(m) || Bits(m) > 16 || m >= limit) return false;
  // Channels must not overlap, because pixel() joins them with OR and rgb() cuts them apart again
  // by mask.
  return (redMask & greenMask) == 0 && (redMask & blueMask) == 0 && (greenMask & blueMask) == 0;
}

int PixelFormat::stride(int width) const {
  const long bits = static_cast<long>(width) * bitsPerPixel;
  // Rounds the row up to whole pad units: 5 pels of 24 bits are 120 bits, padded to 32 that makes
  // 128 bits, or 16 bytes.
  return static_cast<int>((bits + scanlinePad - 1) / scanlinePad * scanlinePad / 8);
}

PixelConverter::PixelConverter(const PixelFormat& format) : format_(format) {
  if (format_.kind == PixelFormat::Kind::Palette) {
    remembered_.resize(kRemembered);
    return;
  }
  const std::uint32_t masks[] = {format_.redMask, format_.greenMask, format_.blueMask};
  std::array<std::uint32_t, 256>* tables[] = {&red_, &green_, &blue_};
  // Each entry is already shifted into place: with red mask 0xF800, value 128 narrows to 16 and is
  // stored as 0x8000.
  for (int c = 0; c < 3; ++c)
    for (std::uint32_t v = 0; v < 256; ++v)
      (*tables[c])[v] = (Narrow(v, Bits(masks[c])) << Shift(masks[c])) & masks[c];
}

void PixelConverter::setPalette(std::span<const PaletteCell> cells) {
  cells_.assign(cells.begin(), cells.end());
  // Remembered answers name pels of the old cells, so they go when the cells change.
  for (Remembered& r : remembered_) r = {};
}

std::uint32_t PixelConverter::nearestCell(std::uint32_t rgb) const {
  std::uint32_t best = 0;
  long bestDistance = LONG_MAX;
  for (const PaletteCell& c : cells_) {
    long d = Distance(rgb, c.rgb);
    // Strictly less, so of equally near cells the first one wins.
    if (d < bestDistance) bestDistance = d, best = c.pixel;
  }
  return best;
}

std::uint32_t PixelConverter::pixel(std::uint32_t rgb) {
  // Dropping the top byte also makes sure that no colour equals the 0xFF000000 which marks an
  // empty slot.
  rgb &= 0xFFFFFF;
  if (format_.kind == PixelFormat::Kind::Masks)
    return red_[(rgb >> 16) & 0xFF] | green_[(rgb >> 8) & 0xFF] | blue_[rgb & 0xFF];
  // Mixes the colour and takes the top 10 bits as the slot. Colours that share a slot replace each
  // other; the full colour is compared before use, so a clash costs a new search and not a wrong
  // pel.
  Remembered& r = remembered_[((rgb >> 12) ^ rgb) * 2654435761u >> 22 & (kRemembered - 1)];
  if (r.rgb != rgb) r = {rgb, nearestCell(rgb)};
  return r.pixel;
}

std::uint32_t PixelConverter::rgb(std::uint32_t pixel) const {
  if (format_.kind == PixelFormat::Kind::Palette) {
    for (const PaletteCell& c : cells_)
      if (c.pixel == pixel) return c.rgb;
    // A pel value that belongs to no cell reads as black.
    return 0;
  }
  auto channel = [pixel](std::uint32_t mask) { return Widen((pixel & mask) >> Shift(mask), Bits(mask)); };
  return channel(format_.redMask) << 16 | channel(format_.greenMask) << 8 | channel(format_.blueMask);
}

void PixelConverter::store(std::uint8_t* out, std::uint32_t p) const {
  const int bytes = format_.bitsPerPixel / 8;
  for (int i = 0; i < bytes; ++i) {
    // For 24 bits, 0x123456 is written as 12 34 56 with msbFirst and as 56 34 12 without.
    const int shift = format_.msbFirst ? 8 * (bytes - 1 - i) : 8 * i;
    out[i] = static_cast<std::uint8_t>(p >> shift);
  }
}

void PixelConverter::convertRow(const std::uint32_t* in, int count, std::uint8_t* out) {
  // The common layouts in loops of their own (a 32-bit pel in the host's own
  // byte order is one store); the rest byte by byte.
  if (format_.kind == PixelFormat::Kind::Masks && format_.bitsPerPixel == 16 && !format_.msbFirst) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t p = pixel(in[i]);
      out[2 * i] = static_cast<std::uint8_t>(p);
      out[2 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    }
    return;
  }
  if (format_.bitsPerPixel == 32 && format_.msbFirst == (std::endian::native == std::endian::big)) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t p = pixel(in[i]);
      // memcpy, since out is a byte pointer and need not be aligned for a 32-bit store.
      std::memcpy(out + static_cast<std::ptrdiff_t>(i) * 4, &p, 4);
    }
    return;
  }
  // With a single byte per pel the byte order does not matter.
  if (format_.bitsPerPixel == 8) {
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(pixel(in[i]));
    return;
  }
  // Left for here are 24-bit pels, 32-bit ones in the order opposite to the host's, and 16-bit
  // ones that are msbFirst or belong to a palette.
  const int bytes = format_.bitsPerPixel / 8;
  for (int i = 0; i < count; ++i) store(out + static_cast<std::ptrdiff_t>(i) * bytes, pixel(in[i]));
}

}  // namespace tavro::device
