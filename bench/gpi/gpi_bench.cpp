// The clock's drawing paths at several viewport sizes: the once-a-second
// inverted line pair, a ring path, the filled centre disc, the date text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/device/headless.h"
#include "platform/gpi/memory_sink.h"
#include "platform/gpi/presentation_space.h"
#include "platform/platform.h"
#include "pm/pm.h"
#include "support/allocation_count.h"

namespace tavro::gpi {
namespace {

// Sines in 16.16 fixed point, one entry per 6 degrees, which is one second on the dial: entry 1 is
// 6850 / 65536 = 0.1045. The peak is 65535, one unit short of 1.0, and mirrored entries may differ
// by one unit, as 32767 and 32768 do.
constexpr FIXED kSine[60] = {
    0,      6850,   13625,  20251,  26655,  32767,  38521,  43852,  48702,  53019,
    56755,  59870,  62328,  64103,  65176,  65535,  65176,  64103,  62328,  59870,
    56755,  53019,  48702,  43852,  38521,  32768,  26656,  20251,  13625,  6850,
    0,      -6850,  -13625, -20251, -26655, -32767, -38520, -43851, -48702, -53019,
    -56755, -59870, -62328, -64103, -65176, -65535, -65177, -64103, -62328, -59870,
    -56755, -53019, -48702, -43852, -38521, -32768, -26656, -20252, -13626, -6850,
};

// Turns a hand that points straight up clockwise by k seconds and moves its pivot to (100, 100),
// the middle of the 200 x 200 page. The cosine is the sine 15 entries on, the negated sine the one
// 30 entries on, and % 60 keeps both inside the table. For k = 15 the point (0, 74) lands at about
// (174, 100), three o'clock. The last row holds whole units, not fixed point.
MATRIXLF Dial(int k) {
  MATRIXLF m{kSine[(k + 15) % 60], kSine[(k + 30) % 60], 0, kSine[k], kSine[(k + 15) % 60], 0, 100, 100, 1};
  return m;
}

// A window-sized image with the clock's micro space over it: the engine
// alone, without the window core.
struct Face {
  // The space owns the sink, so the plain pointer is taken before the move and is good as long as
  // ps lives. The sink draws straight into pels, which is declared first and therefore destroyed
  // last. The viewport stretches the 200-unit page over the image, so at size 800 a unit is about
  // 4 pels.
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

// The program's path: a window on the headless device and its micro space
// through the PM calls.
struct WindowFace {
  // The screen is 100 pels larger than the window in both directions, so the window fits on it
  // whole. The queue is emptied here so that messages left from creating the window are not still
  // waiting when the measuring starts.
  explicit WindowFace(int size) {
    InstallDevice(std::make_unique<device::HeadlessDevice>(Size{size + 100, size + 100}, 3780));
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Bench", WinDefWindowProc, 0, 0);
    hwnd = WinCreateWindow(HWND_DESKTOP, "Bench", "", WS_VISIBLE, 0, 0, static_cast<SHORT>(size),
                           static_cast<SHORT>(size), 0, HWND_TOP, 0, nullptr, nullptr);
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
    SIZEL page{200, 200};
    hps = GpiCreatePS(hab, WinOpenWindowDC(hwnd), &page, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
    RECTL vp{0, 0, size, size};
    GpiSetPageViewport(hps, &vp);
  }
  // Taken down in the reverse order of creation: the space is tied to the window's device context
  // and goes before the window, the queue before the anchor block. The device is removed last, and
  // the next size installs its own.
  ~WindowFace() {
    GpiDestroyPS(hps);
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    InstallDevice(nullptr);
  }
  HAB hab;
  HMQ hmq;
  HWND hwnd;
  HPS hps;
};

// Runs body once before counting, then reports the mean number of allocations per timed pass. A
// body that keeps state, such as the k of the hands, has therefore moved on by one step when
// timing starts. With no passes the counter is 0 instead of a division by zero.
template <class F>
void CountAllocations(benchmark::State& state, F&& body) {
  body();  // warm: caches filled, scratch grown
  std::size_t before = AllocationCount();
  std::int64_t n = 0;
  for (auto _ : state) {
    body();
    ++n;
  }
  state.counters["allocs/iter"] = n ? static_cast<double>(AllocationCount() - before) / n : 0;
}

// Draws with inversion, so a second call with the same k puts the pels back; that is how a hand is
// erased. A polyline starts at the current position, so this is first set to the hand's tail, or a
// stray line would join it to the last drawing's end. The mix goes back to overpaint for whatever
// is drawn next.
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
  CountAllocations(state, [&] {
    SecondHand(*face.ps, k);
    SecondHand(*face.ps, (k + 1) % 60);
    k = (k + 1) % 60;
    // Forgets the damage of this pass, so that it does not carry over into the next one.
    face.sink->clearDamage();
  });
}

// The same steps as SecondHand, made through the PM calls on a handle. Keep the two alike: the
// difference between their benchmarks is then the price of the window core.
void WindowSecondHand(HPS hps, int k) {
  MATRIXLF m = Dial(k);
  GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
  GpiSetMix(hps, FM_INVERT);
  POINTL hand[2] = {{0, -15}, {0, 74}};
  GpiSetCurrentPosition(hps, &hand[0]);
  GpiPolyLine(hps, 2, hand);
  GpiSetMix(hps, FM_OVERPAINT);
}

// The ordinary tick through the window core, as the program pays it.
void BM_WindowInvertedLineTick(benchmark::State& state) {
  WindowFace face(static_cast<int>(state.range(0)));
  int k = 0;
  CountAllocations(state, [&] {
    WindowSecondHand(face.hps, k);
    WindowSecondHand(face.hps, (k + 1) % 60);
    k = (k + 1) % 60;
  });
}

// The minute's eraser through the window core.
void BM_WindowFilledDisc(benchmark::State& state) {
  WindowFace face(static_cast<int>(state.range(0)));
  // No turn or scaling, just the origin moved to the dial's centre. It is set once outside the
  // body, so its cost is not in the figure.
  MATRIXLF m{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 100, 100, 1};
  GpiSetModelTransformMatrix(face.hps, 9, &m, TRANSFORM_REPLACE);
  CountAllocations(state, [&] {
    GpiSetColor(face.hps, CLR_CYAN);
    POINTL c{0, 0};
    GpiSetCurrentPosition(face.hps, &c);
    GpiFullArc(face.hps, DRO_OUTLINEFILL, MAKEFIXED(80, 0));
  });
}

// One cell of the digital readout: erase, then draw a digit, in a cache space.
void BM_WindowReadoutCell(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  WindowFace face(size);
  char digit[] = "7";
  CountAllocations(state, [&] {
    // The space is fetched and released inside the body, so the figure includes both, and the
    // setting of character mode and box too.
    HPS hps = WinGetPS(face.hwnd);
    GpiSetCharMode(hps, CM_MODE3);
    SIZEF box{MAKEFIXED(size / 6, 8000), MAKEFIXED(size / 3, 0)};
    GpiSetCharBox(hps, &box);
    // The cell grows with the window: at size 800 it runs from 400 to 488 across and from 200 to
    // 600 up.
    RECTL cell{size / 2, size / 4, size / 2 + size / 9, size * 3 / 4};
    WinFillRect(hps, &cell, CLR_DARKCYAN);
    WinDrawText(hps, 1, digit, &cell, CLR_DARKPINK, CLR_DARKCYAN, DT_CENTER | DT_VCENTER);
    WinReleasePS(hps);
  });
}

void BM_RingPath(benchmark::State& state) {
  Face face(static_cast<int>(state.range(0)));
  MATRIXLF m{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 100, 100, 1};
  face.ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
  CountAllocations(state, [&] {
    face.ps->setColor(CLR_DARKCYAN);
    face.ps->setCurrentPosition({1, -1});
    // Two circles about one centre go into a single path. With the alternate rule the inner one is
    // a hole, so just the band between radius 95 and 99 is filled, about 16 pels wide at size 800.
    face.ps->beginPath(1);
    face.ps->fullArc(DRO_OUTLINE, MAKEFIXED(95, 0));
    face.ps->fullArc(DRO_OUTLINE, MAKEFIXED(99, 0));
    face.ps->closeFigure();
    face.ps->endPath();
    face.ps->fillPath(1, FPATH_ALTERNATE);
    face.sink->clearDamage();
  });
}

// The engine's side of BM_WindowFilledDisc: same disc, colour and transform, without a window.
void BM_FilledDisc(benchmark::State& state) {
  Face face(static_cast<int>(state.range(0)));
  MATRIXLF m{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 100, 100, 1};
  face.ps->setModelTransform(9, &m, TRANSFORM_REPLACE);
  CountAllocations(state, [&] {
    face.ps->setColor(CLR_CYAN);
    face.ps->setCurrentPosition({0, 0});
    face.ps->fullArc(DRO_OUTLINEFILL, MAKEFIXED(80, 0));
    face.sink->clearDamage();
  });
}

void BM_DateText(benchmark::State& state) {
  Face face(static_cast<int>(state.range(0)));
  MATRIXLF shift{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 24, 23, 1};
  MATRIXLF scale{MAKEFIXED(2, 0), 0, 0, 0, MAKEFIXED(2, 0), 0, 0, 0, 1};
  // The second matrix is added after the first, so points are shifted and then doubled: the text
  // origin (2, 3) becomes (26, 26) and then (52, 52). Swapping the two calls would leave the shift
  // undoubled.
  face.ps->setModelTransform(9, &shift, TRANSFORM_REPLACE);
  face.ps->setModelTransform(9, &scale, TRANSFORM_ADD);
  face.ps->setCharMode(CM_MODE3);
  char date[] = "12/31/99";
  CountAllocations(state, [&] {
    face.ps->setColor(CLR_DARKCYAN);
    face.ps->setCurrentPosition({2, 3});
    face.ps->charString(8, date);
    face.sink->clearDamage();
  });
}

// The sizes show the 200-unit page at about 1, 4 and 10 pels to the unit, to tell costs that grow
// with the area from fixed ones.
BENCHMARK(BM_InvertedLineTick)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_RingPath)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_FilledDisc)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_DateText)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_WindowInvertedLineTick)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_WindowFilledDisc)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_WindowReadoutCell)->Arg(200)->Arg(800)->Arg(2000);

}  // namespace
}  // namespace tavro::gpi

BENCHMARK_MAIN();
