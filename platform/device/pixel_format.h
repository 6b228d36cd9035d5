// How a screen stores a pel, and turning the platform's 0x00RRGGBB words
// into it. Drawing always happens in 0x00RRGGBB; a screen whose pels are
// laid out otherwise (16 bits, 10 bits a channel, a palette of 256 cells)
// gets a converted copy of just the rectangles presented.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tavro::device {

struct PixelFormat {
  enum class Kind {
    Masks,    // the pel holds the channels at their masks (TrueColor, DirectColor)
    Palette,  // the pel is a colormap cell (PseudoColor, StaticColor, GrayScale, DirectColor)
  };
  Kind kind = Kind::Masks;
  int depth = 24;
  int bitsPerPixel = 32;  // 8, 16, 24 or 32
  int scanlinePad = 32;   // rows start at multiples of this many bits
  bool msbFirst = false;  // the server's image byte order
  std::uint32_t redMask = 0xFF0000, greenMask = 0xFF00, blueMask = 0xFF;

  // The platform's own layout: the drawn words go to the server as they are.
  bool isNative() const;
  // Whether the converter can write pels of this layout.
  bool supported() const;
  // Bytes from one row's start to the next for a width of `width` pels.
  int stride(int width) const;
};

// A cell of a palette screen: what it shows and its pel value.
struct PaletteCell {
  std::uint32_t rgb = 0;  // 0x00RRGGBB
  std::uint32_t pixel = 0;
};

class PixelConverter {
 public:
  PixelConverter() : PixelConverter(PixelFormat{}) {}
  explicit PixelConverter(const PixelFormat& format);

  const PixelFormat& format() const { return format_; }
  // A palette screen's cells the pels are chosen from (never empty for one
  // that draws; an empty set draws everything in cell 0).
  void setPalette(std::span<const PaletteCell> cells);

  // The pel value that shows rgb best: each channel rounded to its mask's
  // bits, or the nearest cell of the palette.
  std::uint32_t pixel(std::uint32_t rgb);
  // What a pel value shows as 0x00RRGGBB (the channels widened back to 8
  // bits; a palette's cell colour).
  std::uint32_t rgb(std::uint32_t pixel) const;

  // Writes `count` pels of 0x00RRGGBB words at `out` in the screen's layout.
  void convertRow(const std::uint32_t* in, int count, std::uint8_t* out);

 private:
  std::uint32_t nearestCell(std::uint32_t rgb) const;
  void store(std::uint8_t* out, std::uint32_t pixel) const;

  PixelFormat format_;
  // A mask screen's pel is the sum of three lookups, one a channel.
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};
  std::vector<PaletteCell> cells_;
  // A palette screen's recent answers: antialiased text has few colours,
  // each searched for once.
  struct Remembered {
    std::uint32_t rgb = 0xFF000000;  // no 0x00RRGGBB word: empty
    std::uint32_t pixel = 0;
  };
  std::vector<Remembered> remembered_;
};

}  // namespace tavro::device
