// What a clock costs while it idles: the x11 device on a real X server
// (a private Xvfb), waiting with one-second deadlines like a
// one-second timer, drawing and presenting a small rectangle at each tick
// as an ordinary second does. Counts the wakeups and the process's CPU
// time; asleep between ticks means one wakeup per tick and CPU next to
// nothing. TAVRO_IDLE_SECONDS shortens the default minute.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>

#include "platform/device/device.h"
#include "support/xvfb.h"

namespace tavro::device {
namespace {

double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

int IdleSeconds() {
  const char* s = std::getenv("TAVRO_IDLE_SECONDS");
  int n = s ? std::atoi(s) : 0;
  return n > 0 ? n : 60;
}

void BM_X11IdleWithOneSecondTimer(benchmark::State& state) {
  test::XServer server;
  if (!server.ok()) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  auto dev = CreateDevice("x11");
  std::string why;
  if (!dev || !dev->open(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  WindowSpec spec;
  spec.rect = Rect::fromOriginSize(100, 100, 200, 200);
  spec.title = "idle";
  spec.visible = true;
  NativeId id = dev->createWindow(spec);
  PixelBuffer image = dev->backing(id);
  dev->present(id, {0, 0, 200, 200});
  Event e;
  for (std::uint64_t settle = dev->nowMs() + 200; dev->waitEvent(e, settle);) {
  }

  const int seconds = IdleSeconds();
  long wakeups = 0, ticks = 0, events = 0;
  rusage before{}, after{};
  for (auto _ : state) {
    getrusage(RUSAGE_SELF, &before);
    std::uint64_t start = dev->nowMs();
    std::uint64_t next = start + 1000;
    const std::uint64_t end = start + seconds * 1000ull;
    while (dev->nowMs() < end) {
      ++wakeups;
      if (dev->waitEvent(e, next)) {
        ++events;
        continue;
      }
      // The tick: a second hand's worth of pels.
      ++ticks;
      for (int y = 90; y < 110; ++y)
        for (int x = 98; x < 102; ++x) image.row(y)[x] ^= 0x00FFFFFF;
      dev->present(id, {98, 90, 102, 110});
      next += 1000;
    }
    getrusage(RUSAGE_SELF, &after);
  }
  double cpu = Seconds(after.ru_utime) - Seconds(before.ru_utime) + Seconds(after.ru_stime) -
               Seconds(before.ru_stime);
  state.counters["seconds"] = seconds;
  state.counters["ticks"] = static_cast<double>(ticks);
  state.counters["wakeups"] = static_cast<double>(wakeups);
  state.counters["events"] = static_cast<double>(events);
  state.counters["cpu_s"] = cpu;
  state.counters["cpu_ms_per_tick"] = ticks ? cpu * 1000 / ticks : 0;
  state.counters["ctx_voluntary"] = static_cast<double>(after.ru_nvcsw - before.ru_nvcsw);
  state.counters["ctx_involuntary"] = static_cast<double>(after.ru_nivcsw - before.ru_nivcsw);
}
BENCHMARK(BM_X11IdleWithOneSecondTimer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tavro::device

BENCHMARK_MAIN();
