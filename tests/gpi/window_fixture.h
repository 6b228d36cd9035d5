// A desktop on the headless device per test, with windows whose pels the
// tests read back in window coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/device/headless.h"
#include "platform/platform.h"
#include "platform/win/win_internal.h"
#include "pm/pm.h"

namespace tavro::gpi::test {

class GpiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<device::HeadlessDevice>(Size{1280, 1024}, 3780);
    dev_ = device.get();
    InstallDevice(std::move(device));
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    current_ = this;
    ASSERT_TRUE(WinRegisterClass(hab, "GpiTest", Proc, 0, 0));
  }
  void TearDown() override {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    InstallDevice(nullptr);
    current_ = nullptr;
  }

  // A visible top-level window, painted white.
  HWND window(int cx, int cy) {
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "GpiTest", "", WS_VISIBLE, 50, 50, static_cast<SHORT>(cx),
                                static_cast<SHORT>(cy), 0, HWND_TOP, 0, nullptr, nullptr);
    drain();
    whiten(hwnd);
    return hwnd;
  }
  void whiten(HWND hwnd) {
    HPS hps = WinGetPS(hwnd);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, CLR_WHITE);
    WinReleasePS(hps);
  }
  void drain() {
    QMSG q;
    for (int n = 0; n < 10000 && WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE); ++n) WinDispatchMsg(hab, &q);
  }

  // A pel of a window, in its own coordinates.
  std::uint32_t pel(HWND hwnd, int x, int y) {
    device::NativeId native = win::NativeOf(hwnd);
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    const auto* st = dev_->state(native);
    return dev_->pel(native, {p.x - st->rect.xLeft, p.y - st->rect.yBottom});
  }
  // Every pel of the window that is not `colour`.
  std::vector<Point> pelsNot(HWND hwnd, std::uint32_t colour) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    std::vector<Point> out;
    for (int y = r.yBottom; y < r.yTop; ++y)
      for (int x = r.xLeft; x < r.xRight; ++x)
        if (pel(hwnd, x, y) != colour) out.push_back({x, y});
    return out;
  }
  std::vector<std::uint32_t> snapshot(HWND hwnd) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    std::vector<std::uint32_t> out;
    for (int y = r.yBottom; y < r.yTop; ++y)
      for (int x = r.xLeft; x < r.xRight; ++x) out.push_back(pel(hwnd, x, y));
    return out;
  }

  // The micro space of the clock: page size in arbitrary units, associated
  // with the window's device context.
  HPS microPs(HWND hwnd, LONG page) {
    HDC hdc = WinOpenWindowDC(hwnd);
    SIZEL size{page, page};
    return GpiCreatePS(hab, hdc, &size, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
  }

  // What the window procedure of class "GpiTest" does on WM_PAINT, if set.
  std::function<void(HWND)> onPaint;

  device::HeadlessDevice& dev() { return *dev_; }
  HAB hab = 0;
  HMQ hmq = 0;

 private:
  static MRESULT EXPENTRY Proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT && current_ && current_->onPaint) {
      current_->onPaint(hwnd);
      return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  static inline GpiWindowTest* current_ = nullptr;
  device::HeadlessDevice* dev_ = nullptr;
};

}  // namespace tavro::gpi::test
