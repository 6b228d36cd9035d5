// The drawn 0x00RRGGBB words in each layout a screen may store its pels in:
// a table of visuals (masks, depths, bits a pel, byte orders) as real
// servers offer them, and the colormap screens' nearest cells.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/device/pixel_format.h"

namespace tavro::device {
namespace {

PixelFormat Masks(int depth, int bpp, bool msb, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  PixelFormat f;
  f.depth = depth, f.bitsPerPixel = bpp, f.msbFirst = msb, f.redMask = r, f.greenMask = g, f.blueMask = b;
  return f;
}

struct Visual {
  const char* name;
  PixelFormat format;
  std::uint32_t rgb;       // drawn
  std::vector<std::uint8_t> bytes;  // as the server is to read the pel
  std::uint32_t shown;     // what the pel shows
};

class Visuals : public testing::TestWithParam<Visual> {};

TEST_P(Visuals, WritesThePelInTheScreensLayout) {
  const Visual& v = GetParam();
  ASSERT_TRUE(v.format.supported());
  PixelConverter pixels(v.format);
  std::vector<std::uint8_t> out(v.bytes.size() + 1, 0xEE);
  pixels.convertRow(&v.rgb, 1, out.data());
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), v.bytes);
  EXPECT_EQ(out.back(), 0xEE) << "wrote past the pel";
  std::uint32_t pixel = 0;
  for (std::size_t i = 0; i < v.bytes.size(); ++i)
    pixel |= static_cast<std::uint32_t>(v.bytes[v.format.msbFirst ? v.bytes.size() - 1 - i : i]) << (8 * i);
  EXPECT_EQ(pixels.rgb(pixel), v.shown);
}

// 0xCC8040: each channel rounds to the nearest step of its mask.
INSTANTIATE_TEST_SUITE_P(
    Table, Visuals,
    testing::Values(
        Visual{"Depth24Lsb", Masks(24, 32, false, 0xFF0000, 0xFF00, 0xFF), 0xCC8040, {0x40, 0x80, 0xCC, 0}, 0xCC8040},
        Visual{"Depth24Msb", Masks(24, 32, true, 0xFF0000, 0xFF00, 0xFF), 0xCC8040, {0, 0xCC, 0x80, 0x40}, 0xCC8040},
        Visual{"Depth24Bgr", Masks(24, 32, false, 0xFF, 0xFF00, 0xFF0000), 0xCC8040, {0xCC, 0x80, 0x40, 0}, 0xCC8040},
        Visual{"Depth24Packed", Masks(24, 24, false, 0xFF0000, 0xFF00, 0xFF), 0xCC8040, {0x40, 0x80, 0xCC}, 0xCC8040},
        // 565: red 0xCC -> 25 of 31, green 0x80 -> 32 of 63, blue 0x40 -> 8 of 31.
        Visual{"Depth16Lsb", Masks(16, 16, false, 0xF800, 0x07E0, 0x001F), 0xCC8040, {0x08, 0xCC}, 0xCE8242},
        Visual{"Depth16Msb", Masks(16, 16, true, 0xF800, 0x07E0, 0x001F), 0xCC8040, {0xCC, 0x08}, 0xCE8242},
        // 555: 25, 16, 8 of 31.
        Visual{"Depth15", Masks(15, 16, false, 0x7C00, 0x03E0, 0x001F), 0xCC8040, {0x08, 0x66}, 0xCE8442},
        // 10 bits a channel: 0xCC -> 818, 0x80 -> 514, 0x40 -> 257 of 1023; back: 0xCC, 0x80, 0x40.
        Visual{"Depth30", Masks(30, 32, false, 0x3FF00000, 0xFFC00, 0x3FF), 0xCC8040,
               {0x01, 0x09, 0x28, 0x33}, 0xCC8040},
        Visual{"Depth30Msb", Masks(30, 32, true, 0x3FF00000, 0xFFC00, 0x3FF), 0xCC8040,
               {0x33, 0x28, 0x09, 0x01}, 0xCC8040},
        Visual{"White16", Masks(16, 16, false, 0xF800, 0x07E0, 0x001F), 0xFFFFFF, {0xFF, 0xFF}, 0xFFFFFF},
        Visual{"White30", Masks(30, 32, false, 0x3FF00000, 0xFFC00, 0x3FF), 0xFFFFFF,
               {0xFF, 0xFF, 0xFF, 0x3F}, 0xFFFFFF}),
    [](const testing::TestParamInfo<Visual>& info) { return std::string(info.param.name); });

TEST(PixelFormat, OnlyTheDrawingsOwnLayoutGoesAsItIs) {
  EXPECT_TRUE(PixelFormat{}.isNative());
  EXPECT_FALSE(Masks(24, 32, true, 0xFF0000, 0xFF00, 0xFF).isNative());
  EXPECT_FALSE(Masks(24, 32, false, 0xFF, 0xFF00, 0xFF0000).isNative());
  EXPECT_FALSE(Masks(16, 16, false, 0xF800, 0x07E0, 0x001F).isNative());
}

TEST(PixelFormat, RefusesLayoutsItCannotWrite) {
  PixelFormat mono = Masks(1, 1, false, 0, 0, 0);
  mono.kind = PixelFormat::Kind::Palette;
  EXPECT_FALSE(mono.supported());
  EXPECT_FALSE(Masks(24, 32, false, 0xFF0000, 0xFF0000, 0xFF).supported());  // overlapping
  EXPECT_FALSE(Masks(16, 16, false, 0xF000 | 0x0100, 0x07E0, 0x001F).supported());  // not contiguous
  EXPECT_FALSE(Masks(16, 16, false, 0xF80000, 0x07E0, 0x001F).supported());  // beyond the pel
}

TEST(PixelFormat, RowsArePaddedToTheScanlineUnit) {
  EXPECT_EQ(Masks(16, 16, false, 0xF800, 0x07E0, 0x001F).stride(3), 8);
  EXPECT_EQ(Masks(24, 24, false, 0xFF0000, 0xFF00, 0xFF).stride(3), 12);
  PixelFormat eight;
  eight.kind = PixelFormat::Kind::Palette, eight.depth = 8, eight.bitsPerPixel = 8;
  EXPECT_EQ(eight.stride(5), 8);
}

// Every step of every channel survives the round trip through a visual's
// masks as the nearest value it can show.
TEST(PixelFormat, EachChannelIsTheNearestStepTheMaskHas) {
  for (PixelFormat f : {Masks(16, 16, false, 0xF800, 0x07E0, 0x001F), Masks(15, 16, false, 0x7C00, 0x03E0, 0x001F),
                        Masks(30, 32, false, 0x3FF00000, 0xFFC00, 0x3FF)}) {
    PixelConverter pixels(f);
    for (std::uint32_t mask : {f.redMask, f.greenMask, f.blueMask}) {
      const int shift = mask == f.redMask ? 16 : mask == f.greenMask ? 8 : 0;
      const int steps = (1 << std::popcount(mask)) - 1;
      for (int v = 0; v < 256; ++v) {
        const int shown = static_cast<int>(pixels.rgb(pixels.pixel(static_cast<std::uint32_t>(v) << shift)) >> shift & 0xFF);
        // Within half a step of the mask's scale (widened back to 8 bits).
        EXPECT_LE(std::abs(shown - v) * steps, 255 / 2 + steps) << "depth " << f.depth << " value " << v;
        if (steps >= 255) {
          EXPECT_EQ(shown, v);
        }
      }
    }
  }
}

PixelFormat EightBit() {
  PixelFormat f;
  f.kind = PixelFormat::Kind::Palette, f.depth = 8, f.bitsPerPixel = 8;
  f.redMask = f.greenMask = f.blueMask = 0;
  return f;
}

// A colormap screen draws in the cells it was given: each colour the
// nearest of them, antialiased text's in-between shades too.
TEST(PixelFormat, ColormapScreensDrawTheNearestCell) {
  PixelConverter pixels(EightBit());
  const std::vector<PaletteCell> cells = {{0x000000, 7}, {0xFFFFFF, 200}, {0x808080, 3}, {0x0000FF, 41}, {0xCCCCCC, 9}};
  pixels.setPalette(cells);
  struct Case {
    std::uint32_t rgb;
    std::uint8_t pel;
  } cases[] = {{0x000000, 7}, {0xFFFFFF, 200}, {0x808080, 3}, {0x0000FF, 41}, {0xCCCCCC, 9},
               {0x101010, 7}, {0xF0F0F0, 200}, {0x9A9A9A, 3}, {0xB8B8B8, 9}, {0x1010E0, 41}};
  for (const Case& c : cases) {
    std::uint8_t pel = 0;
    pixels.convertRow(&c.rgb, 1, &pel);
    EXPECT_EQ(pel, c.pel) << std::hex << c.rgb;
    EXPECT_EQ(pixels.pixel(c.rgb), c.pel) << "asked again: " << std::hex << c.rgb;
  }
  EXPECT_EQ(pixels.rgb(41), 0x0000FFu);
  // A new palette forgets the answers of the old.
  pixels.setPalette(std::vector<PaletteCell>{{0x000000, 1}, {0xFFFFFF, 2}});
  EXPECT_EQ(pixels.pixel(0x0000FF), 1u);
  EXPECT_EQ(pixels.pixel(0xCCCCCC), 2u);
}

// The second hand is drawn by inverting pels and restored by inverting
// them again: what reaches the screen after both is what was there.
TEST(PixelFormat, AnInvertedRowInvertedAgainConvertsAsBefore) {
  for (PixelFormat f : {Masks(16, 16, false, 0xF800, 0x07E0, 0x001F), Masks(30, 32, true, 0x3FF00000, 0xFFC00, 0x3FF),
                        EightBit()}) {
    PixelConverter pixels(f);
    pixels.setPalette(std::vector<PaletteCell>{{0x000000, 0}, {0x00FFFF, 5}, {0x008080, 6}, {0xFFFFFF, 15}});
    std::vector<std::uint32_t> row = {0x00FFFF, 0x008080, 0x12AB34, 0xFFFFFF, 0x000000, 0x7F7F7F};
    std::vector<std::uint8_t> before(row.size() * 4), after(row.size() * 4), inverted(row.size() * 4);
    pixels.convertRow(row.data(), static_cast<int>(row.size()), before.data());
    for (auto& p : row) p ^= 0xFFFFFF;
    pixels.convertRow(row.data(), static_cast<int>(row.size()), inverted.data());
    for (auto& p : row) p ^= 0xFFFFFF;
    pixels.convertRow(row.data(), static_cast<int>(row.size()), after.data());
    EXPECT_NE(before, inverted);
    EXPECT_EQ(before, after);
  }
}

}  // namespace
}  // namespace tavro::device
