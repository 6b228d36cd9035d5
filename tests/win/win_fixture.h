// What the window core's tests share: a fresh desktop on a headless device
// per test, and Wine-style message logging. A logging window procedure
// records every message it gets ({window, message, sent or posted,
// parameters}); a test writes the traffic it expects as a table and compares
// it with what was logged.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "platform/platform.h"
#include "platform/test_support.h"
#include "pm/pm.h"

namespace tavro {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.xLeft << ", " << r.yBottom << ", " << r.xRight << ", " << r.yTop << "}";
}
}  // namespace tavro

namespace tavro::wintest {

enum How : unsigned { kSent = 1, kPosted = 2, kOptional = 4, kParams = 8 };

struct Seen {
  HWND hwnd;
  USHORT msg;
  bool sent;
  ULONG mp1;
  ULONG mp2;
};

struct Expect {
  USHORT msg;
  unsigned how;  // kSent or kPosted, plus kOptional, kParams
  ULONG mp1 = 0;
  ULONG mp2 = 0;
  HWND hwnd = 0;  // 0: any window
};

class MessageLog {
 public:
  void add(const Seen& s) { seen_.push_back(s); }
  void clear() { seen_.clear(); }
  const std::vector<Seen>& seen() const { return seen_; }
  // Only the messages of one window, or of a set of message numbers.
  std::vector<Seen> of(HWND hwnd) const;
  std::vector<Seen> only(std::initializer_list<USHORT> msgs) const;

 private:
  std::vector<Seen> seen_;
};

// Compares in order; optional entries may be missing. Reports the first
// difference with both sequences.
::testing::AssertionResult Matches(const std::vector<Seen>& seen, const std::vector<Expect>& expected);

std::string NameOf(USHORT msg);

// The per-test desktop. Windows of class "Logger" log into log(); a test can
// give a window a handler that answers instead of WinDefWindowProc.
class WinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  using Handler = std::function<MRESULT(HWND, USHORT, MPARAM, MPARAM, bool& handled)>;
  void handle(HWND hwnd, Handler h) { handlers_[hwnd] = std::move(h); }
  // Handlers for a window not created yet (WM_CREATE): by class instance order.
  void handleNext(Handler h) { pending_ = std::move(h); }

  HWND logger(HWND parent, int x, int y, int cx, int cy, ULONG style = WS_VISIBLE, USHORT id = 0,
              HWND owner = 0);
  // Runs the queue until nothing is due (without waiting for timers).
  int drain();
  // Dispatches messages until the virtual clock reaches `ms` from now.
  void runFor(std::uint64_t ms);

  device::HeadlessDevice& dev() { return *dev_; }
  MessageLog& log() { return log_; }

  static MRESULT EXPENTRY LoggerProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

  HAB hab = 0;
  HMQ hmq = 0;

 private:
  device::HeadlessDevice* dev_ = nullptr;
  MessageLog log_;
  std::map<HWND, Handler> handlers_;
  Handler pending_;
  static WinTest* current_;
};

}  // namespace tavro::wintest
