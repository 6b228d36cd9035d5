// What a present costs on a screen of another layout than the drawing's:
// converting a row of pels (a tick's rectangles are rows of a few to a few
// hundred pels), for the layouts the servers offer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/device/pixel_format.h"

namespace tavro::device {
namespace {

PixelFormat Layout(int which) {
  PixelFormat f;
  switch (which) {
    case 0: f.depth = 16, f.bitsPerPixel = 16, f.redMask = 0xF800, f.greenMask = 0x07E0, f.blueMask = 0x1F; break;
    case 1: f.depth = 30, f.redMask = 0x3FF00000, f.greenMask = 0xFFC00, f.blueMask = 0x3FF; break;
    default:
      f.kind = PixelFormat::Kind::Palette, f.depth = 8, f.bitsPerPixel = 8;
      f.redMask = f.greenMask = f.blueMask = 0;
  }
  return f;
}

// A row as a face's edge has it: the background, the rim's shades, the
// face, a hand's antialiased edge.
void ConvertRow(benchmark::State& state) {
  PixelConverter pixels(Layout(static_cast<int>(state.range(0))));
  const std::uint32_t colours[] = {0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
                                   0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC};
  std::vector<PaletteCell> sixteen;
  for (std::uint32_t i = 0; i < 16; ++i) sixteen.push_back({colours[i], i});
  pixels.setPalette(sixteen);
  const int width = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    row[k] = k % 7 == 0 ? 0x6A2A80u + k % 5 : 0x00FFFFu - k % 3 * 0x000808u;
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * 4);
  for (auto _ : state) {
    pixels.convertRow(row.data(), width, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * width);
}
BENCHMARK(ConvertRow)->ArgNames({"layout", "pels"})->ArgsProduct({{0, 1, 2}, {21, 341, 1600}});

}  // namespace
}  // namespace tavro::device
BENCHMARK_MAIN();
