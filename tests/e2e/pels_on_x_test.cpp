// What reaches a real X server after each kind of tick: the program sends
// the server only the pels a tick changed, so a pel it drew but did not
// send stays on the screen as it was. After ordinary seconds, the minute,
// hour and date change at midnight, in both modes, and ticks under an open
// dialog (closed again, its area served back from the image), the window on
// the screen must be what a full paint of the same time shows: the first
// paint of a second instance started at that time, on a server of its own
// with the window at the same place, its clock frozen by libfaketime so that
// it never ticks. The ticking instance's windows are read once they have
// settled, and each is compared with the fresh paints of the seconds it can
// show, so that a loaded machine makes the test slower, never red.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/desktop_view.h"
#include "e2e/e2e_support.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLeft = 40, kTop = 30, kWidth = 341, kHeight = 384;  // the frame, X convention

// A settings record with the frame at kLeft, kTop and the display mode.
std::string Profile(int screenHeight, unsigned mode) {
  std::vector<int> b = {1, 0, 2, 0, 13, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int v : {static_cast<int>(mode), 0, kHeight, kWidth, screenHeight - kTop - kHeight, kLeft})
    b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
  b.resize(46, 0);
  std::string text = "[TavroProgram 2.0]\nPreferences=hex:";
  char pair[4];
  for (int c : b) std::snprintf(pair, sizeof pair, "%02x ", c), text += pair;
  return text + "\n[PM_National]\niTime=0\n";
}

// "YYYY-MM-DDTHH:MM:SS" a number of seconds after another.
std::string Later(const std::string& start, int seconds) {
  std::tm t{};
  std::sscanf(start.c_str(), "%d-%d-%dT%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec);
  t.tm_year -= 1900, t.tm_mon -= 1, t.tm_sec += seconds;
  std::time_t when = timegm(&t);
  std::tm* u = std::gmtime(&when);
  char text[24];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", u);
  return text;
}

// One instance of the program on a private server of its own.
class Instance {
 public:
  explicit Instance(const fs::path& dir) : dir_(dir) {}
  ~Instance() { stop(); }

  bool ok() const { return server_.ok(); }
  const std::string& display() const { return server_.display(); }

  // A frozen instance's clock never moves: it shows its first paint.
  void start(const std::string& time, unsigned mode, bool frozen = false) {
    int screenHeight = test::QueryScreenSize(display()).height;
    std::ofstream(dir_ / "user.ini") << Profile(screenHeight, mode);
    test::Environment environment{
        {"TAVRO_DEVICE", "x11"}, {"USER_INI", (dir_ / "user.ini").string()}, {"TAVRO_TIME", time}};
    // The library itself rather than its faketime wrapper: each keeps a
    // semaphore and a shared clock in /dev/shm named by its process id, which
    // a killed process leaves behind; the wrapper then refuses to start under
    // a reused id, the library carries on without them.
    if (frozen) {
      environment.push_back({"LD_PRELOAD", "/usr/$LIB/faketime/libfaketime.so.1"});
      environment.push_back({"FAKETIME", "2024-01-01 00:00:00"});
    }
    frozen_ = frozen;
    pid_ = test::StartProgram(display(), environment);
  }
  void stop() {
    const pid_t pid = pid_;
    test::StopProgram(pid_);
    if (frozen_ && pid > 0) {
      std::error_code ignored;
      fs::remove("/dev/shm/faketime_shm_" + std::to_string(pid), ignored);
      fs::remove("/dev/shm/sem.faketime_sem_" + std::to_string(pid), ignored);
    }
  }

  std::vector<std::uint32_t> window() const {
    test::ScreenImage image;
    if (!test::ReadScreen(display(), kLeft, kTop, kWidth, kHeight, image)) return {};
    return image.pels;
  }
  // The window once drawn (no longer the empty screen's black) and the same
  // in two reads running, so that no read catches a put half-way; empty if
  // that never comes.
  std::vector<std::uint32_t> settled(const std::vector<std::uint32_t>& unlike = {}) const {
    std::vector<std::uint32_t> last, now;
    test::WaitUntil([&] {
      last = std::move(now);
      now = window();
      bool drawn = !now.empty() && now[static_cast<std::size_t>(kHeight - 20) * kWidth + kWidth / 2] != 0;
      return drawn && now == last && now != unlike;
    });
    return now == last ? now : std::vector<std::uint32_t>{};
  }

 private:
  fs::path dir_;
  test::XServer server_;
  pid_t pid_ = -1;
  bool frozen_ = false;
};

std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return a.size() + b.size();
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class PelsOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tavro-pels-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "ticking");
    fs::create_directories(dir_ / "fresh");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The fewest pels by which the shown window differs from the first paint
  // of a frozen instance at one of the seconds it may show; 0 when one is
  // the same.
  std::size_t differenceFromAFreshPaint(Instance& fresh, const std::vector<std::uint32_t>& shown,
                                        const std::string& start, const std::vector<int>& seconds, unsigned mode) {
    std::size_t fewest = shown.size();
    for (int k : seconds) {
      fresh.start(Later(start, k), mode, true);
      // Frozen, it can be looked at for as long as its first paint takes.
      test::WaitUntil([&] { return (fewest = std::min(fewest, Differing(fresh.window(), shown))) == 0; },
                      std::chrono::seconds(3));
      fresh.stop();
      if (fewest == 0) break;
    }
    return fewest;
  }

  fs::path dir_;
};

struct Case {
  const char* what;
  unsigned mode;
  const char* start;
  bool underDialog;
  int seconds;  // ticks looked at, one a second from the start
};

constexpr unsigned kAnalog = 0x13, kDigital = 0x23;  // time and date in either mode
constexpr Case kCases[] = {
    // 23:59:59, then the minute, hour and date at once, then an ordinary second
    {"analog across midnight", kAnalog, "2024-05-17T23:59:58", false, 3},
    {"digital across midnight", kDigital, "2024-05-17T23:59:58", false, 3},
    // the colours dialog open over the clock through a minute change
    {"analog under the colours dialog", kAnalog, "2024-05-17T10:19:58", true, 3},
};

TEST_F(PelsOnX, AfterEveryKindOfTickTheScreenIsAFullPaint) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Instance ticking(dir_ / "ticking"), fresh(dir_ / "fresh");
    ASSERT_TRUE(ticking.ok() && fresh.ok());
    ticking.start(c.start, c.mode);
    std::vector<std::uint32_t> last = ticking.settled();
    ASSERT_FALSE(last.empty()) << "the first paint";
    const Clock::time_point first = Clock::now();
    // Each look: what the window showed and how long after the first paint.
    std::vector<std::pair<std::vector<std::uint32_t>, double>> looks;
    if (c.underDialog) {
      test::XView view(ticking.display());
      test::Xdotool(ticking.display(), "key alt+s c");
      ASSERT_TRUE(test::WaitUntil([&] { return view.byType("_NET_WM_WINDOW_TYPE_DIALOG") != 0; })) << "the dialog";
      // Through the minute change under the dialog, then closed: only the
      // tick after it is looked at.
      test::WaitUntil([&] { return Clock::now() - first > std::chrono::milliseconds(c.seconds * 1000 - 500); },
                      std::chrono::seconds(c.seconds + 1));
      test::Xdotool(ticking.display(), "key Escape");
      ASSERT_TRUE(test::WaitUntil([&] { return view.byType("_NET_WM_WINDOW_TYPE_DIALOG") == 0; })) << "closed";
      last = ticking.settled();
      looks.push_back({last, std::chrono::duration<double>(Clock::now() - first).count()});
    } else {
      for (int k = 1; k <= c.seconds; ++k) {
        last = ticking.settled(last);  // the next tick's
        ASSERT_FALSE(last.empty()) << "tick " << k;
        looks.push_back({last, std::chrono::duration<double>(Clock::now() - first).count()});
      }
    }
    ticking.stop();
    for (const auto& [shown, after] : looks) {
      // The second shown is the one begun since the first paint, or one
      // either side of it (the read and the tick race by a little).
      int k = static_cast<int>(after);
      EXPECT_EQ(differenceFromAFreshPaint(fresh, shown, c.start, {k, k + 1, k - 1, k + 2, k - 2}, c.mode), 0u)
          << "about " << after << " s after the first paint";
    }
  }
}

}  // namespace
}  // namespace tavro
