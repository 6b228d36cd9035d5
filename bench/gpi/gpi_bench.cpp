// The clock's drawing paths at several viewport sizes: the once-a-second
// inverted line pair, a ring path, the filled centre disc, the date text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpi/memory_sink.h"
#include "platform/gpi/presentation_space.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::gpi {
namespace {

constexpr FIXED kSine[60] = {
    0,      6850,   13625,  20251,  26655,  32767,  38521,  43852,  48702,  53019,
    56755,  59870,  62328,  64103,  65176,  65535,  65176,  64103,  62328,  59870,
    56755,  53019,  48702,  43852,  38521,  32768,  26656,  20251,  13625,  6850,
    0,      -6850,  -13625, -20251, -26655, -32767, -38520, -43851, -48702, -53019,
    -56755, -59870, -62328, -64103, -65176, -65535, -65177, -64103, -62328, -59870,
    -56755, -53019, -48702, -43852, -38521, -32768, -26656, -20252, -13626, -6850,
};

MATRIXLF Dial(int k) {
  MATRIXLF m{kSine[(k + 15) % 60], kSine[(k + 30) % 60], 0, kSine[k], kSine[(k + 15) % 60], 0, 100, 100, 1};
  return m;
}

// A window-sized image with the clock's micro space over it.
struct Face {
  explicit Face(int size) : pels(static_cast<std::size_t>(size) * size, 0x00FFFFFF) {
    PsConfig config;
    config.page = {200, 200};
    config.defaultCharBox = {MAKEFIXED(10, 0), MAKEFIXED(12, 0)};
    auto owned = std::make_unique<MemorySink>(device::PixelBuffer{pels.data(), size, size, size * 4});
    sink = owned.get();
    ps = std::make_unique<PresentationSpace>(config, std::move(owned));
    RECTL vp{0, 0, size, size};
    ps->setPageViewport(vp);
  }
  std::vector<std::uint32_t> pels;
  MemorySink* sink;
  std::unique_ptr<PresentationSpace> ps;
};

void SecondHand(PresentationSpace& ps, int k) {
  MATRIXLF m = Dial(k);
  ps.setModelTransform(9, &m, TRANSFORM_REPLACE);
  ps.setMix(FM_INVERT);
  POINTL hand[2] = {{0, -15}, {0, 74}};
  ps.setCurrentPosition(hand[0]);
  ps.polyLine(2, hand);
  ps.setMix(FM_OVERPAINT);
}

// One ordinary tick: erase the old second hand, draw the new one.
void BM_InvertedLineTick(benchmark::State& state) {
  Face face(static_cast<int>(state.range(0)));
  int k = 0;
  for (auto _ : state) {
    SecondHand(*face.ps, k);
    SecondHand(*face.ps, (k + 1) % 60);
    k = (k + 1) % 60;
    face.sink->clearDamage();
  }
}

void BM_RingPath(benchmark::State& state) {
  Face face(static_cast<int>(state.range(0)));
  MATRIXLF m{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 100, 100, 1};
  face.ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
  for (auto _ : state) {
    face.ps->setColor(CLR_DARKCYAN);
    face.ps->setCurrentPosition({1, -1});
    face.ps->beginPath(1);
    face.ps->fullArc(DRO_OUTLINE, MAKEFIXED(95, 0));
    face.ps->fullArc(DRO_OUTLINE, MAKEFIXED(99, 0));
    face.ps->closeFigure();
    face.ps->endPath();
    face.ps->fillPath(1, FPATH_ALTERNATE);
    face.sink->clearDamage();
  }
}

void BM_FilledDisc(benchmark::State& state) {
  Face face(static_cast<int>(state.range(0)));
  MATRIXLF m{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 100, 100, 1};
  face.ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
  for (auto _ : state) {
    face.ps->setColor(CLR_CYAN);
    face.ps->setCurrentPosition({0, 0});
    face.ps->fullArc(DRO_OUTLINEFILL, MAKEFIXED(80, 0));
    face.sink->clearDamage();
  }
}

void BM_DateText(benchmark::State& state) {
  Face face(static_cast<int>(state.range(0)));
  MATRIXLF shift{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 24, 23, 1};
  MATRIXLF scale{MAKEFIXED(2, 0), 0, 0, 0, MAKEFIXED(2, 0), 0, 0, 0, 1};
  face.ps->setModelTransform(9, &shift, TRANSFORM_REPLACE);
  face.ps->setModelTransform(9, &scale, TRANSFORM_ADD);
  face.ps->setCharMode(CM_MODE3);
  char date[] = "12/31/99";
  for (auto _ : state) {
    face.ps->setColor(CLR_DARKCYAN);
    face.ps->setCurrentPosition({2, 3});
    face.ps->charString(8, date);
    face.sink->clearDamage();
  }
}

BENCHMARK(BM_InvertedLineTick)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_RingPath)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_FilledDisc)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_DateText)->Arg(200)->Arg(800)->Arg(2000);

}  // namespace
}  // namespace tavro::gpi

BENCHMARK_MAIN();
