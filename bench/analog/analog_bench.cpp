// The analog face's cost: one ordinary tick (two inverted lines), one
// minute tick (centre, date window, hands) and one full paint, at client
// sizes of 200, 800 and 2000 pels; for the ordinary tick also the pels
// presented set against the pels the two lines change.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "face_setup.h"
#include "support/allocation_count.h"

namespace {

void CountAllocations(benchmark::State& state, long allocationsStart) {
  state.counters["allocations"] =
      (double)((long)AllocationCount() - allocationsStart) / (double)state.iterations();
}

std::vector<std::uint32_t> Snapshot(const facetest::FaceSetup& face) {
  std::vector<std::uint32_t> pels;
  pels.reserve((size_t)face.width() * face.height());
  for (int y = 0; y < face.height(); y++)
    for (int x = 0; x < face.width(); x++) pels.push_back(face.Pel(x, y));
  return pels;
}

long ChangedPels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  long n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return n;
}

// One face for the whole run: a new desktop per benchmark would only add
// set-up noise.
facetest::FaceSetup& Face(int size) {
  static facetest::FaceSetup face;
  if (face.width() != size || face.height() != size) face.SizeClient(size, size);
  prefs.usDispMode = DM_TIME | DM_DATE | DM_ANALOG;
  TavroSize(face.client());
  face.SetLast(10, 15, 0);
  face.Paint();
  face.device().takePresented();
  return face;
}

void BM_OrdinaryTick(benchmark::State& state) {
  facetest::FaceSetup& face = Face((int)state.range(0));

  // What one tick changes, measured once outside the timing.
  std::vector<std::uint32_t> before = Snapshot(face);
  long presentedBefore = face.device().presentedPels();
  face.SetClock(10, 15, 1);
  face.Tick();
  long presentedOne = face.device().presentedPels() - presentedBefore;
  long changed = ChangedPels(before, Snapshot(face));

  int s = 1;
  long presentedStart = face.device().presentedPels();
  long allocationsStart = (long)AllocationCount();
  for (auto _ : state) {
    s = s % 58 + 1;
    face.SetClock(10, 15, s);
    face.Tick();
  }
  CountAllocations(state, allocationsStart);
  state.counters["presented_pels"] =
      benchmark::Counter((double)(face.device().presentedPels() - presentedStart) / (double)state.iterations());
  state.counters["first_tick_presented"] = (double)presentedOne;
  state.counters["line_pels_changed"] = (double)changed;
  state.counters["client_pels"] = (double)face.width() * face.height();
}

void BM_MinuteTick(benchmark::State& state) {
  facetest::FaceSetup& face = Face((int)state.range(0));
  int m = 15;
  long presentedStart = face.device().presentedPels();
  long allocationsStart = (long)AllocationCount();
  for (auto _ : state) {
    m = m == 15 ? 16 : 15;
    face.SetClock(10, m, 30);
    face.Tick();
  }
  CountAllocations(state, allocationsStart);
  state.counters["presented_pels"] =
      benchmark::Counter((double)(face.device().presentedPels() - presentedStart) / (double)state.iterations());
}

void BM_FullPaint(benchmark::State& state) {
  facetest::FaceSetup& face = Face((int)state.range(0));
  long presentedStart = face.device().presentedPels();
  long allocationsStart = (long)AllocationCount();
  for (auto _ : state) face.Paint();
  CountAllocations(state, allocationsStart);
  state.counters["presented_pels"] =
      benchmark::Counter((double)(face.device().presentedPels() - presentedStart) / (double)state.iterations());
}

BENCHMARK(BM_OrdinaryTick)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_MinuteTick)->Arg(200)->Arg(800)->Arg(2000);
BENCHMARK(BM_FullPaint)->Arg(200)->Arg(800)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
