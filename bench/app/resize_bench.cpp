// Resizing the clock's frame: one WinSetWindowPos of a new width, with the
// frame's layout (the menu bar measured for its rows at that width), the
// client's WM_SIZE and the face layout it runs; the paint comes later and
// is not included. Widths where the menu bar takes one row and where it
// takes two. The program runs once per process, so each width is a
// process of its own: bench_app_resize --benchmark_filter=.../104
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "platform/device/headless.h"
#include "platform/platform.h"
#include "tavro.h"

namespace {

void BM_FrameResize(benchmark::State& state) {
  const SHORT cx = static_cast<SHORT>(state.range(0));
  ::setenv("USER_INI", "/nonexistent/tavro-bench/user.ini", 1);
  ::setenv("TAVRO_TIME", "2024-05-17T10:08:30", 1);
  auto device = std::make_unique<tavro::device::HeadlessDevice>(tavro::Size{1024, 768});
  bool ran = false;
  device->setIdleHook([&](tavro::device::HeadlessDevice&) -> bool {
    if (ran) return false;
    ran = true;
    SHORT width = cx;
    for (auto _ : state) {
      width = static_cast<SHORT>(width == cx ? cx + 1 : cx);  // a new size each time
      WinSetWindowPos(hwndFrame, 0, 0, 0, width, 300, SWP_SIZE);
    }
    WinPostMsg(hwndFrame, WM_QUIT, nullptr, nullptr);
    return true;
  });
  tavro::InstallDevice(std::move(device));
  char name[] = "tavro";
  char* argv[] = {name, nullptr};
  TavroMain(1, argv);
  if (!ran) state.SkipWithError("the program did not reach its first idle moment");
}
BENCHMARK(BM_FrameResize)->Arg(341)->Arg(104)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
