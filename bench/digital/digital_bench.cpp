// The digital readout's two paths: an ordinary tick, which erases and draws
// the one cell of the last seconds digit, and a full paint, on a 330 x 120
// client showing time, indicator and date. Headless device, real cairo and
// fonts; the clock is the process-local one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "readout_fixture.h"
#include "support/allocation_count.h"

namespace {

using digitaltest::DigitalWindow;
using digitaltest::SetClock;

void UseReadoutSettings() {
  prefs.clrBackground = CLR_DARKCYAN;
  prefs.clrMinuteHand = CLR_DARKPINK;
  prefs.usDispMode = DM_DIGITAL | DM_TIME | DM_DATE;
  fMinimized = 0;
  f12Hour = 1;
  iDateOrder = 0;
  std::strcpy(szTimeSep, ":");
  std::strcpy(szDateSep, "/");
  std::strcpy(szAm, "AM");
  std::strcpy(szPm, "PM");
}

void ReportAllocations(benchmark::State& state, std::size_t cAllocations) {
  state.counters["allocs/iter"] = state.iterations() ? (double)cAllocations / (double)state.iterations() : 0;
}

// Each iteration moves the clock one second on, 10:15:41 to 10:15:42 and
// back, so that every pass redraws exactly one cell; moving the clock is
// not timed.
void BM_DigitalTick(benchmark::State& state) {
  DigitalWindow window(330, 120);
  UseReadoutSettings();
  SetClock(10, 15, 41);
  window.paint();
  int iSecond = 41;
  std::size_t cAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    iSecond = iSecond == 41 ? 42 : 41;
    SetClock(10, 15, iSecond);
    std::size_t cBefore = AllocationCount();
    state.ResumeTiming();
    window.tick();
    cAllocations += AllocationCount() - cBefore;
  }
  ReportAllocations(state, cAllocations);
}
BENCHMARK(BM_DigitalTick);

// A tick in which nothing changed: the texts are built and compared only.
void BM_DigitalTickUnchanged(benchmark::State& state) {
  DigitalWindow window(330, 120);
  UseReadoutSettings();
  SetClock(10, 15, 41);
  window.paint();
  std::size_t cAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetClock(10, 15, 41);
    std::size_t cBefore = AllocationCount();
    state.ResumeTiming();
    window.tick();
    cAllocations += AllocationCount() - cBefore;
  }
  ReportAllocations(state, cAllocations);
}
BENCHMARK(BM_DigitalTickUnchanged);

void BM_DigitalPaint(benchmark::State& state) {
  DigitalWindow window(330, 120);
  UseReadoutSettings();
  SetClock(10, 15, 41);
  std::size_t cBefore = AllocationCount();
  for (auto _ : state) window.paint();
  ReportAllocations(state, AllocationCount() - cBefore);
}
BENCHMARK(BM_DigitalPaint);

}  // namespace

BENCHMARK_MAIN();
