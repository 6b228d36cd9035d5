// Start-up to first frame: from a fresh process (a forked child with the
// program's state zeroed) to the moment the program first has nothing to
// do, i.e. its window is created, placed, painted and presented. The child
// then ends at once; what is timed is fork + TavroMain up to that point.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/device/headless.h"
#include "platform/platform.h"
#include "tavro.h"

namespace {

[[noreturn]] void StartAndStopAtFirstIdle(tavro::Size screen) {
  ::setenv("USER_INI", "/nonexistent/tavro-bench/user.ini", 1);
  ::setenv("TAVRO_TIME", "2024-05-17T10:08:30", 1);
  auto device = std::make_unique<tavro::device::HeadlessDevice>(screen);
  device->setIdleHook([](tavro::device::HeadlessDevice&) -> bool { ::_exit(0); });
  tavro::InstallDevice(std::move(device));
  char name[] = "tavro";
  char* argv[] = {name, nullptr};
  TavroMain(1, argv);
  ::_exit(1);
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  tavro::Size screen{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) StartAndStopAtFirstIdle(screen);
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not reach its first idle moment");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Args({1024, 768})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
