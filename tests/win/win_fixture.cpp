/*
 * Sets up a headless desktop for each test, records what reaches the logging windows and compares
 * the record with a table. SetUp installs the device and registers the classes. From then on
 * LoggerProc adds each message to the running test's log before a handler or the default procedure
 * answers it. Tests move messages along with drain or runFor, then pass the log, or a filtered
 * copy, to Matches.
 */
#include "win_fixture.h"

#include <sstream>

#include "platform/win/trace.h"

namespace tavro::wintest {

// A window procedure has no object to work on, so LoggerProc finds the running test here. It is
// set before a window can exist, and while it is null messages go straight to the default
// procedure.
WinTest* WinTest::current_ = nullptr;

std::vector<Seen> MessageLog::of(HWND hwnd) const {
  std::vector<Seen> out;
  for (const auto& s : seen_)
    if (s.hwnd == hwnd) out.push_back(s);
  return out;
}

// Keeps the order of arrival. A number listed twice in msgs would add its messages twice.
std::vector<Seen> MessageLog::only(std::initializer_list<USHORT> msgs) const {
  std::vector<Seen> out;
  for (const auto& s : seen_)
    for (USHORT m : msgs)
      if (s.msg == m) out.push_back(s);
  return out;
}

std::string NameOf(USHORT msg) {
  auto n = win::MessageName(msg);
  if (!n.empty()) return std::string(n);
  std::ostringstream os;
  os << "0x" << std::hex << msg;
  return os.str();
}

namespace {
// An entry is as strict as its fields make it: without kSent or kPosted either route matches, a
// zero hwnd matches any window, and the parameters count only with kParams.
bool Same(const Seen& s, const Expect& e) {
  if (s.msg != e.msg) return false;
  if ((e.how & kSent) && !s.sent) return false;
  if ((e.how & kPosted) && s.sent) return false;
  if (e.hwnd && s.hwnd != e.hwnd) return false;
  if ((e.how & kParams) && (s.mp1 != e.mp1 || s.mp2 != e.mp2)) return false;
  return true;
}

std::string Describe(const std::vector<Seen>& seen, const std::vector<Expect>& expected) {
  std::ostringstream os;
  os << "\n  seen:";
  for (const auto& s : seen)
    os << "\n    " << NameOf(s.msg) << (s.sent ? " sent" : " posted") << " hwnd=" << std::hex << s.hwnd
       << " mp1=" << s.mp1 << " mp2=" << s.mp2 << std::dec;
  os << "\n  expected:";
  for (const auto& e : expected)
    os << "\n    " << NameOf(e.msg) << ((e.how & kSent) ? " sent" : (e.how & kPosted) ? " posted" : "")
       << ((e.how & kOptional) ? " (optional)" : "") << std::hex
       << ((e.how & kParams) ? " mp1=" + std::to_string(e.mp1) + " mp2=" + std::to_string(e.mp2) : "") << std::dec;
  return os.str();
}
}  // namespace

::testing::AssertionResult Matches(const std::vector<Seen>& seen, const std::vector<Expect>& expected) {
  // i walks the log and j the table, and both must reach their ends. The walk never goes back: a
  // single A against {A optional, A} fails, because the optional entry takes it, while {A, A
  // optional} passes.
  std::size_t i = 0, j = 0;
  while (i < seen.size() || j < expected.size()) {
    if (i < seen.size() && j < expected.size() && Same(seen[i], expected[j])) {
      ++i, ++j;
      continue;
    }
    // Also reached when the log has run out, so a table may end in optional entries.
    if (j < expected.size() && (expected[j].how & kOptional)) {
      ++j;
      continue;
    }
    std::ostringstream os;
    os << "differs at seen #" << i << ", expected #" << j << Describe(seen, expected);
    return ::testing::AssertionFailure() << os.str();
  }
  return ::testing::AssertionSuccess();
}

void WinTest::SetUp() {
  auto device = std::make_unique<device::HeadlessDevice>();
  // The plain pointer is taken before the device is moved away. InstallDevice gets the ownership,
  // so dev_ must not be deleted here.
  dev_ = device.get();
  InstallDevice(std::move(device));
  current_ = this;
  hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  ASSERT_TRUE(WinRegisterClass(hab, "Logger", LoggerProc, 0, 8));
  ASSERT_TRUE(WinRegisterClass(hab, "Quiet", WinDefWindowProc, 0, 0));
}

void WinTest::TearDown() {
  // TearDown also runs when an assertion in SetUp failed, so either handle may still be zero.
  if (hmq) WinDestroyMsgQueue(hmq);
  if (hab) WinTerminate(hab);
  InstallDevice(nullptr);
  current_ = nullptr;
}

MRESULT EXPENTRY WinTest::LoggerProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  WinTest* t = current_;
  if (!t) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // Logged before any handler runs, so messages a handler sends in turn stand after the one that
  // caused them.
  t->log_.add({hwnd, msg, WinInSendMsg(t->hab) != FALSE, ULONGFROMMP(mp1), ULONGFROMMP(mp2)});
  // WM_CREATE arrives before WinCreateWindow has returned the handle, too early for handle(). The
  // waiting handler is bound to this window now and then cleared, so that the next window does not
  // get it too.
  if (msg == WM_CREATE && t->pending_) {
    t->handlers_[hwnd] = std::move(t->pending_);
    t->pending_ = nullptr;
  }
  auto it = t->handlers_.find(hwnd);
  if (it != t->handlers_.end()) {
    // A handler owns the answer unless it sets handled to false; then its result is dropped and
    // the default procedure answers.
    bool handled = true;
    Handler h = it->second;  // the handler may replace itself
    MRESULT r = h(hwnd, msg, mp1, mp2, handled);
    if (handled) return r;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND WinTest::logger(HWND parent, int x, int y, int cx, int cy, ULONG style, USHORT id, HWND owner) {
  return WinCreateWindow(parent, "Logger", "", style, static_cast<SHORT>(x), static_cast<SHORT>(y),
                         static_cast<SHORT>(cx), static_cast<SHORT>(cy), owner, HWND_TOP, id, nullptr, nullptr);
}

int WinTest::drain() {
  int n = 0;
  QMSG q;
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
    // WM_QUIT is taken off the queue but neither dispatched nor counted, and whatever is queued
    // behind it stays there.
    if (q.msg == WM_QUIT) break;
    WinDispatchMsg(hab, &q);
    if (++n > 10000) break;  // a window that never validates
  }
  return n;
}

void WinTest::runFor(std::uint64_t ms) {
  // A quiet timer due at the end stops the loop there; timers due at the
  // same moment that were started earlier come first.
  HWND stopper = WinCreateWindow(HWND_OBJECT, "Quiet", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  // The interval is passed as a USHORT, so ms must not exceed 65535.
  WinStartTimer(hab, stopper, 1, static_cast<USHORT>(ms));
  QMSG q;
  // WM_QUIT makes WinGetMsg return FALSE, which ends the run before the time is up.
  while (WinGetMsg(hab, &q, 0, 0, 0)) {
    if (q.hwnd == stopper) break;
    WinDispatchMsg(hab, &q);
  }
  WinDestroyWindow(stopper);
}

}  // namespace tavro::wintest
