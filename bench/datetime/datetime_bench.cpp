// The Date/Time dialog's two drawing paths: the once-a-second refresh that
// the clock's timer hands on (only the fields whose shown value changed are
// drawn again) and a full paint of the dialog. The real dialog from its
// template, with the dialog manager's controls, on the headless device; the
// clock is the process-local one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "datetime/timedlg.h"
#include "platform/device/headless.h"
#include "platform/platform.h"
#include "support/allocation_count.h"

namespace {

// The clock of this process only, never the machine's.
const bool kLocalClock = [] { return setenv("TAVRO_TIME", "2024-05-17T10:08:30", 1) == 0; }();

class OpenDialog {
 public:
  OpenDialog() {
    auto device = std::make_unique<tavro::device::HeadlessDevice>();
    device_ = device.get();
    tavro::InstallDevice(std::move(device));
    ::hab = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(::hab, 0);
    hwnd_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TIMEDLGPROC, 0, IDD_DATETIME, nullptr);
    drain();
  }
  ~OpenDialog() {
    WinDestroyWindow(hwnd_);
    hwndTimeDlg = 0;
    WinDestroyMsgQueue(hmq_);
    WinTerminate(::hab);
  }
  OpenDialog(const OpenDialog&) = delete;
  OpenDialog& operator=(const OpenDialog&) = delete;

  bool ok() const { return kLocalClock && hwnd_ != 0; }
  HWND hwnd() const { return hwnd_; }
  tavro::device::HeadlessDevice& device() { return *device_; }
  void drain() {
    QMSG qmsg;
    while (WinPeekMsg(::hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(::hab, &qmsg);
  }

 private:
  tavro::device::HeadlessDevice* device_ = nullptr;
  HMQ hmq_ = 0;
  HWND hwnd_ = 0;
};

void ReportAllocations(benchmark::State& state, std::size_t cAllocations) {
  state.counters["allocs/iter"] = state.iterations() ? (double)cAllocations / (double)state.iterations() : 0;
}

// Each iteration moves the clock one second on (not timed) and hands the
// dialog the tick: the seconds field is drawn again, now and then the
// minute and the hour with it.
void BM_TimeDlgRefresh(benchmark::State& state) {
  OpenDialog dialog;
  if (!dialog.ok()) return state.SkipWithError("the dialog did not open");
  std::size_t cAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dialog.device().advance(1000);
    std::size_t cBefore = AllocationCount();
    state.ResumeTiming();
    WinSendMsg(dialog.hwnd(), WM_TIMER, MPFROMSHORT(1), 0);
    cAllocations += AllocationCount() - cBefore;
  }
  ReportAllocations(state, cAllocations);
}
BENCHMARK(BM_TimeDlgRefresh);

// The whole dialog invalidated and painted: its face, the controls, the
// separators and every field.
void BM_TimeDlgFullPaint(benchmark::State& state) {
  OpenDialog dialog;
  if (!dialog.ok()) return state.SkipWithError("the dialog did not open");
  for (auto _ : state) {
    WinInvalidateRect(dialog.hwnd(), nullptr, TRUE);
    dialog.drain();
  }
}
BENCHMARK(BM_TimeDlgFullPaint);

}  // namespace

BENCHMARK_MAIN();
