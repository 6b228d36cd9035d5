// What the window core costs while a clock idles: a frame on the x11 device
// on a private X server (Xvfb of its own), a one-second WinStartTimer
// and an ordinary WinGetMsg/WinDispatchMsg loop, the client drawing a second
// hand's worth of pels at every tick. Counts WM_TIMER messages, every return
// from the device's event wait (blocking waits and polls apart) and the
// process's CPU time: asleep between ticks means about one blocking wait per
// tick and CPU next to nothing. TAVRO_IDLE_SECONDS shortens the default
// minute.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/win/win_internal.h"
#include "pm/pm.h"
#include "support/xvfb.h"

namespace tavro {
namespace {

// Passes everything to the real device, counting the event waits.
class CountingDevice final : public device::Device {
 public:
  explicit CountingDevice(std::unique_ptr<device::Device> inner) : inner_(std::move(inner)) {}
  std::string_view name() const override { return inner_->name(); }
  bool open(std::string& whyNot) override { return inner_->open(whyNot); }
  Size screenSize() const override { return inner_->screenSize(); }
  int horizontalResolution() const override { return inner_->horizontalResolution(); }
  int verticalResolution() const override { return inner_->verticalResolution(); }
  device::NativeId createWindow(const device::WindowSpec& spec) override { return inner_->createWindow(spec); }
  void destroyWindow(device::NativeId id) override { inner_->destroyWindow(id); }
  void setWindowRect(device::NativeId id, const Rect& r) override { inner_->setWindowRect(id, r); }
  void showWindow(device::NativeId id, bool v) override { inner_->showWindow(id, v); }
  void raiseWindow(device::NativeId id) override { inner_->raiseWindow(id); }
  void setTitle(device::NativeId id, std::string_view t) override { inner_->setTitle(id, t); }
  void setTaskbarVisible(device::NativeId id, bool v) override { inner_->setTaskbarVisible(id, v); }
  void setOwner(device::NativeId id, device::NativeId owner) override { inner_->setOwner(id, owner); }
  device::PixelBuffer backing(device::NativeId id) override { return inner_->backing(id); }
  void present(device::NativeId id, const Rect& damage) override {
    ++presents;
    inner_->present(id, damage);
  }
  void capturePointer(device::NativeId id, bool c) override { inner_->capturePointer(id, c); }
  std::uint64_t nowMs() override { return inner_->nowMs(); }
  bool waitEvent(device::Event& out, std::uint64_t deadlineMs) override {
    // Decided before the wait, since the deadline may have passed by the time it returns. At time
    // 4200 a deadline of 5000 counts as a wait, one of 4200 or less as a poll.
    bool blocking = deadlineMs > inner_->nowMs();
    (blocking ? waits : polls)++;
    bool got = inner_->waitEvent(out, deadlineMs);
    // A wait that runs into its deadline leaves this alone, so waits plus polls minus events gives
    // the returns without an event.
    if (got) ++events;
    return got;
  }
  void requestTerminate() override { inner_->requestTerminate(); }
  void beep() override { inner_->beep(); }

  // Running totals since construction, never reset: the benchmark takes differences between two
  // readings.
  long waits = 0, polls = 0, events = 0, presents = 0;

 private:
  std::unique_ptr<device::Device> inner_;
};

// 2 s and 500000 us give 2.5.
double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

int IdleSeconds() {
  const char* s = std::getenv("TAVRO_IDLE_SECONDS");
  // Unset, non-numeric, zero and negative values all end up as 60, because atoi yields 0 for text
  // without a number.
  int n = s ? std::atoi(s) : 0;
  return n > 0 ? n : 60;
}

// Shared by ClockProc, which changes both, and the benchmark, which resets them before it starts
// the timer.
long ticks = 0;
int secondsLeft = 0;

MRESULT EXPENTRY ClockProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TIMER) {
    ++ticks;
    // A second hand's worth of pels changes.
    win::AddDamage(win::NativeOf(hwnd), Rect{98, 90, 102, 110});
    // The run ends by ticks, not by elapsed time: with 60 to go, the sixtieth WM_TIMER posts the
    // WM_QUIT that ends the WinGetMsg loop.
    if (--secondsLeft <= 0) WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void BM_TimerLoopIdle(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the closing InstallDevice(nullptr) on the
  // normal path.
  test::XServer server;
  if (!server.ok()) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  auto real = device::CreateDevice("x11");
  if (!real) {
    state.SkipWithError("no x11 device");
    return;
  }
  auto counting = std::make_unique<CountingDevice>(std::move(real));
  // Taken before the unique_ptr is moved away; the counters are read through it while the device
  // is installed.
  CountingDevice* dev = counting.get();
  InstallDevice(std::move(counting));

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hab || !hmq) {
    state.SkipWithError("no desktop");
    return;
  }
  WinRegisterClass(hab, "Clock", ClockProc, CS_SIZEREDRAW, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Clock", "Idle", 0, 0, 0, &client);
  // Creating and placing the frame comes before the first readings, but messages still queued from
  // it are dispatched inside the measured loop.
  WinSetWindowPos(frame, 0, 100, 100, 240, 240, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);

  const int seconds = IdleSeconds();
  rusage before{}, after{};
  // Kept outside the loop for the report below; each iteration overwrites them, so they describe
  // the last one.
  long waits = 0, polls = 0, events = 0, presents = 0;
  for (auto _ : state) {
    ticks = 0;
    secondsLeft = seconds;
    WinStartTimer(hab, client, 1, 1000);
    // Read after WinStartTimer, so that arming the timer is not counted.
    long w0 = dev->waits, p0 = dev->polls, e0 = dev->events, pr0 = dev->presents;
    getrusage(RUSAGE_SELF, &before);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
    // Read before WinStopTimer, which keeps the timer's removal out of the CPU time.
    getrusage(RUSAGE_SELF, &after);
    WinStopTimer(hab, client, 1);
    waits = dev->waits - w0, polls = dev->polls - p0, events = dev->events - e0, presents = dev->presents - pr0;
  }
  // User plus system time of this process alone: RUSAGE_SELF leaves out the X server's own
  // process.
  double cpu = Seconds(after.ru_utime) - Seconds(before.ru_utime) + Seconds(after.ru_stime) -
               Seconds(before.ru_stime);
  state.counters["seconds"] = seconds;
  state.counters["wm_timer"] = static_cast<double>(ticks);
  state.counters["blocking_waits"] = static_cast<double>(waits);
  state.counters["polls"] = static_cast<double>(polls);
  state.counters["events"] = static_cast<double>(events);
  state.counters["presents"] = static_cast<double>(presents);
  state.counters["cpu_s"] = cpu;
  // 0.03 s over 60 ticks gives 0.5 ms; without a tick it reports 0 instead of dividing by zero.
  state.counters["cpu_ms_per_tick"] = ticks ? cpu * 1000 / ticks : 0;
  // Voluntary switches happen when the process gives up the CPU to wait, which checks the wait
  // count from the kernel's side.
  state.counters["ctx_voluntary"] = static_cast<double>(after.ru_nvcsw - before.ru_nvcsw);

  // Torn down in reverse order of creation, the device last, because the window calls before it
  // may still need it.
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  InstallDevice(nullptr);
}
// One iteration already lasts the whole idle period, so the library must not choose a count of its
// own.
BENCHMARK(BM_TimerLoopIdle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavro

BENCHMARK_MAIN();
