// What a dialog costs on the headless device: opening the colours dialog
// from its template (the frame and its 25 controls made, laid out and
// painted) and closing it again; and a clock's tick while the dialog is
// open, which must repaint only the clock's pels, never the dialog.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/device/headless.h"
#include "platform/platform.h"
#include "pm/pm.h"
#include "support/allocation_count.h"
#include "tavro.h"

namespace tavro {
namespace {

struct Desktop {
  Desktop() {
    auto owned = std::make_unique<device::HeadlessDevice>(Size{1024, 768}, 3780);
    dev = owned.get();
    InstallDevice(std::move(owned));
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
  }
  ~Desktop() {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  void pump() {
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
  }
  device::HeadlessDevice* dev = nullptr;
  HAB hab = 0;
  HMQ hmq = 0;
};

void BM_OpenPaintAndCloseTheColoursDialog(benchmark::State& state) {
  Desktop desk;
  std::size_t allocations = 0;
  for (auto _ : state) {
    std::size_t before = AllocationCount();
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, IDD_COLORS, nullptr);
    desk.pump();
    WinDestroyWindow(dlg);
    desk.pump();
    allocations += AllocationCount() - before;
    if (!dlg) state.SkipWithError("the template did not load");
  }
  state.counters["allocs/open"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_OpenPaintAndCloseTheColoursDialog)->Unit(benchmark::kMicrosecond);

// A clock stand-in: each tick repaints a second hand's worth of its client.
MRESULT EXPENTRY TickerProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_TIMER: {
      RECTL hand{98, 90, 102, 110};
      WinInvalidateRect(hwnd, &hand, FALSE);
      return 0;
    }
    case WM_PAINT: {
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinFillRect(hps, &r, CLR_RED);
      WinEndPaint(hps);
      return 0;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void BM_ATickUnderAnOpenDialog(benchmark::State& state) {
  Desktop desk;
  WinRegisterClass(desk.hab, "Ticker", TickerProc, 0, 0);
  HWND clock = WinCreateWindow(HWND_DESKTOP, "Ticker", "", WS_VISIBLE, 500, 300, 200, 200, 0, HWND_TOP, 1, nullptr,
                               nullptr);
  HWND dlg = WinLoadDlg(HWND_DESKTOP, clock, WinDefDlgProc, 0, IDD_COLORS, nullptr);
  desk.pump();
  desk.dev->takePresented();
  long pels = 0, ticks = 0;
  for (auto _ : state) {
    WinPostMsg(clock, WM_TIMER, MPFROMSHORT(1), MPVOID);
    desk.pump();
    for (const auto& [id, r] : desk.dev->takePresented()) pels += static_cast<long>(r.width()) * r.height();
    ++ticks;
  }
  state.counters["presented pels/tick"] = benchmark::Counter(static_cast<double>(pels) / ticks);
  WinDestroyWindow(dlg);
  WinDestroyWindow(clock);
}
BENCHMARK(BM_ATickUnderAnOpenDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavro

BENCHMARK_MAIN();
