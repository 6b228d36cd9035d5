// What reaches a real X server after each kind of tick: the program sends
// the server only the pels a tick changed, so a pel it drew but did not
// send stays on the screen as it was. After ordinary seconds, the minute,
// hour and date change at midnight, in both modes, and ticks under an open
// dialog (closed again, its area served back from the image), the window on
// the screen must be what a full paint of the same time shows: the first
// paint of a second instance started at that time, on a server of its own
// with the window at the same place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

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

  void start(const std::string& time, unsigned mode) {
    int screenHeight = test::QueryScreenSize(display()).height;
    std::ofstream(dir_ / "user.ini") << Profile(screenHeight, mode);
    started_ = Clock::now();
    pid_ = test::StartProgram(display(), {{"TAVRO_DEVICE", "x11"},
                                          {"USER_INI", (dir_ / "user.ini").string()},
                                          {"TAVRO_TIME", time}});
  }
  void stop() { test::StopProgram(pid_); }

  std::vector<std::uint32_t> window() const {
    test::ScreenImage image;
    if (!test::ReadScreen(display(), kLeft, kTop, kWidth, kHeight, image)) return {};
    return image.pels;
  }
  // Waits for the first drawn frame (no longer the empty screen's black).
  bool waitForFirstFrame() {
    bool drawn = test::WaitUntil([&] { return test::ScreenPel(display(), kLeft + kWidth / 2, kTop + kHeight - 20) != 0; });
    firstFrame_ = Clock::now();
    return drawn;
  }
  Clock::time_point firstFrame() const { return firstFrame_; }
  Clock::time_point started() const { return started_; }

 private:
  fs::path dir_;
  test::XServer server_;
  pid_t pid_ = -1;
  Clock::time_point started_, firstFrame_;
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
  // of a fresh instance at `time`, or at a second either side (a start
  // slowed by a busy machine shifts the ticks); 0 when one is the same.
  std::size_t differenceFromAFreshPaint(Instance& fresh, const std::vector<std::uint32_t>& shown,
                                        const std::string& time, unsigned mode) {
    std::size_t fewest = shown.size();
    for (int shift : {0, 1, -1}) {
      fresh.start(Later(time, shift), mode);
      // Its first tick comes a second after its start: look before it.
      while (Clock::now() - fresh.started() < 900ms) {
        std::size_t n = Differing(fresh.window(), shown);
        fewest = std::min(fewest, n);
        if (n == 0) break;
        std::this_thread::sleep_for(20ms);
      }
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
    ASSERT_TRUE(ticking.waitForFirstFrame());
    if (c.underDialog) {
      std::this_thread::sleep_for(300ms);
      test::Xdotool(ticking.display(), "key alt+s c");
    }
    for (int k = 1; k <= c.seconds; ++k) {
      // Under the dialog only the last tick is looked at, once it is closed.
      if (c.underDialog && k < c.seconds) continue;
      // Half way between the k-th tick and the next.
      std::this_thread::sleep_until(ticking.firstFrame() + k * 1000ms + 500ms);
      if (c.underDialog) {
        test::Xdotool(ticking.display(), "key Escape");
        std::this_thread::sleep_for(150ms);
      }
      std::vector<std::uint32_t> shown = ticking.window();
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(differenceFromAFreshPaint(fresh, shown, Later(c.start, k), c.mode), 0u) << "tick " << k;
    }
    ticking.stop();
  }
}

}  // namespace
}  // namespace tavro
