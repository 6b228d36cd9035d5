// A monkey at the keyboard and the mouse: random pointer and key sequences,
// from fixed seeds, through the whole program (frame controls, menus, the
// face, the accelerators). After every burst the face must show the current
// time; at the end of each run nothing has crashed, a program still running
// moves its face each second, and the profile still holds every other
// application's entries. A run the monkey ends itself (Alt+X, Close) must end
// cleanly; the next run starts afresh from the next seed.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;

// Other applications' part of the profile, with the lines a careless writer
// might lose: a comment, a binary value, an empty value, an odd key.
constexpr char kOthers[] =
    "; kept by hand\n"
    "[Other App]\n"
    "name=kept\n"
    "blob=hex:00 01 fe ff\n"
    "empty=\n"
    "[Third]\n"
    "K=v\n"
    "spaced key=a value with spaces\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

device::NativeId FrameWindow(device::HeadlessDevice& dev) {
  for (auto id : dev.windows()) {
    const auto* s = dev.state(id);
    if (s && s->kind == device::WindowKind::Normal && s->title == "Tavro") return id;
  }
  return 0;
}

// A digest of the client's pels in the frame's own window, whatever lies
// over it on the desktop.
std::uint64_t ClientDigest(Desk& d) {
  device::NativeId id = FrameWindow(d.device());
  Rect native = d.nativeRect(), client = d.clientRect();
  std::uint64_t h = 1469598103934665603ull;
  for (int y = client.yBottom; y < client.yTop; ++y)
    for (int x = client.xLeft; x < client.xRight; ++x) {
      h ^= d.device().pel(id, {x - native.xLeft, y - native.yBottom});
      h *= 1099511628211ull;
    }
  return h;
}

// The analog face draws from dtLast: after a second's tick it must hold the
// clock's minute and second. False once it is late.
bool ExpectFaceOnTime(const char* when) {
  if (!(prefs.usDispMode & DM_ANALOG)) return true;
  DATETIME now;
  DosGetDateTime(&now);
  EXPECT_EQ(dtLast.minutes, now.minutes) << when;
  EXPECT_EQ(dtLast.seconds, now.seconds) << when;
  return dtLast.minutes == now.minutes && dtLast.seconds == now.seconds;
}

class Monkey {
 public:
  explicit Monkey(std::uint32_t seed) : rng_(seed) {}

  // One burst of input, then a second of the clock.
  void burst(Desk& d) {
    for (int n = 1 + pick(8); n > 0; --n) act(d);
    d.advance(1000);
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Mostly on the frame (title bar, buttons, menu, face, borders), now and
  // then just outside it or anywhere on the screen.
  Point somewhere(Desk& d) {
    Rect r = d.nativeRect();
    if (pick(5) == 0 || r.width() <= 0 || r.height() <= 0) return {pick(1024), pick(768)};
    return {r.xLeft - 4 + pick(r.width() + 8), r.yBottom - 4 + pick(r.height() + 8)};
  }

  std::uint32_t mods() {
    static const std::uint32_t kMods[] = {0, 0, device::kAlt, device::kAlt, device::kShift, device::kCtrl,
                                          device::kAlt | device::kShift, device::kCtrl | device::kAlt};
    return kMods[pick(8)];
  }

  void act(Desk& d) {
    auto& dev = d.device();
    int button = 1 + (pick(4) == 0 ? 1 + pick(2) : 0);
    switch (pick(12)) {
      case 0:
      case 1: dev.click(button, somewhere(d)); break;
      case 2: {
        Point p = somewhere(d);
        dev.click(button, p);
        dev.click(button, p);
        break;
      }
      case 3: {
        Point from = somewhere(d), to = somewhere(d);
        dev.pressButton(button, from);
        dev.movePointer({(from.x + to.x) / 2, (from.y + to.y) / 2});
        dev.movePointer(to);
        dev.releaseButton(button, to);
        break;
      }
      case 4: dev.pressButton(button, somewhere(d)); break;  // held into the next actions
      case 5: dev.releaseButton(button, somewhere(d)); break;
      case 6: dev.movePointer(somewhere(d)); break;
      case 7:
      case 8: {
        static const char kChars[] = "fFaAdDtTcCeEvVmMhHsS rnq1-?";
        d.key(kChars[pick(sizeof kChars - 1)], mods());
        break;
      }
      case 9: {
        static const device::Key kKeys[] = {
            device::Key::Escape, device::Key::Enter, device::Key::Space, device::Key::Tab,  device::Key::Left,
            device::Key::Right,  device::Key::Up,    device::Key::Down,  device::Key::Home, device::Key::End,
            device::Key::Alt,    device::Key::Shift, device::Key::F1,    device::Key::F2,   device::Key::F5,
            device::Key::F9,     device::Key::F10,   device::Key::Backspace, device::Key::Delete};
        dev.typeKey(kKeys[pick(sizeof kKeys / sizeof kKeys[0])], 0, mods());
        break;
      }
      case 10: d.advance(static_cast<std::uint64_t>(pick(4000))); break;
      case 11: d.saveApplication(); break;
    }
    // Now and then one of the keys that end the program.
    if (pick(600) == 0) {
      switch (pick(3)) {
        case 0: d.key('x', device::kAlt); break;
        case 1: dev.typeKey(device::Key::F3); break;
        case 2: dev.typeKey(device::Key::F4, 0, device::kAlt); break;
      }
    }
  }

  std::mt19937 rng_;
};

TEST(Monkey, RandomInputNeverStopsTheClockOrLosesOtherEntries) {
  constexpr int kBursts = 60;  // per run
  const auto others = Lines(kOthers);
  int runsToTheEnd = 0;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Monkey monkey(seed);
    std::uint64_t digest = 0;
    bool onTime = true;  // one report of a late face is enough
    std::vector<scenario::Step> steps;
    for (int i = 0; i < kBursts; ++i)
      steps.push_back([&](Desk& d) {
        if (onTime) onTime = ExpectFaceOnTime("after a burst");
        monkey.burst(d);
      });
    // Back to a plain window: no menu open, no button held, restored at a
    // fixed size, the analog face; then two seconds must each change it.
    steps.push_back([&](Desk& d) {
      for (int b = 1; b <= 3; ++b) d.device().releaseButton(b, {0, 0});
      for (int i = 0; i < 3; ++i) d.device().typeKey(device::Key::Escape);
    });
    steps.push_back([&](Desk& d) {
      WinSetWindowPos(d.frame(), HWND_TOP, 100, 100, 300, 320, SWP_RESTORE | SWP_MOVE | SWP_SIZE | SWP_SHOW);
      d.command(IDM_ANALOG);
    });
    steps.push_back([&](Desk& d) {
      EXPECT_TRUE(WinIsWindowVisible(d.frame()));
      digest = ClientDigest(d);
      d.advance(1000);
    });
    for (int i = 0; i < 2; ++i)
      steps.push_back([&](Desk& d) {
        ExpectFaceOnTime("in the plain window");
        std::uint64_t now = ClientDigest(d);
        EXPECT_NE(now, digest) << "the face did not move in a second";
        digest = now;
        d.advance(1000);
      });
    steps.push_back([](Desk& d) { EXPECT_TRUE(d.saveApplication()); });

    auto r = RunTavro({.time = "2024-12-31T23:58:30", .profileExtra = kOthers, .endsEarly = true}, steps);
    EXPECT_EQ(r.crash, "");
    if (r.exitCode != scenario::kStillRunning) {
      EXPECT_EQ(r.exitCode, 0) << "ended by the monkey after " << r.stepsRun << " steps";
    } else {
      EXPECT_TRUE(r.storedPreferences());
      ++runsToTheEnd;
    }
    for (const auto& line : others) EXPECT_NE(r.profile.find(line + "\n"), std::string::npos) << line;
  }
  // The seeds are fixed: most runs reach the end; if none did, the checks of
  // a running clock above were never made.
  EXPECT_GT(runsToTheEnd, 0);
}

}  // namespace
}  // namespace tavro
