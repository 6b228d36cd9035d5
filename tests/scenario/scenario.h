// Scenario runs: the whole program (TavroMain) on a headless desktop, in a
// forked child process so that every run starts with the program's and the
// platform's static state zeroed, as a fresh process does.
//
// A run is given the command-line arguments, the screen size, the local
// time (TAVRO_TIME) and zone (TZ), the user profile's content (USER_INI in a fresh
// directory) and a script of steps. Each step runs when the program has
// nothing left to do (the headless device's idle hook) and may inject input,
// advance the clock, send messages and check what it sees with ordinary
// gtest assertions; their failures are reported in the parent test at the
// file and line of the assertion. Once the script is done the child ends
// without waiting for the program (Result::exitCode is kStillRunning) unless
// a step ended the program first.
//
//   auto r = scenario::RunTavro({.args = {"iconic"}}, {
//       [](Desk& d) { EXPECT_TRUE(d.framePos().fs & SWP_MINIMIZE); },
//       [](Desk& d) { d.key('x', device::kAlt); },
//   });
//   EXPECT_EQ(r.exitCode, 0);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "tavro.h"

namespace tavro::scenario {

inline constexpr int kStillRunning = -1;

struct Setup {
  std::vector<std::string> args = {};  // after the program name
  Size screen{1024, 768};
  std::string time = "2024-05-17T10:08:30";
  // TZ for the run: a zone of its own, with daylight saving, whatever the
  // machine's is.
  std::string zone = "Europe/Berlin";
  // The stored settings record ("TavroProgram 2.0" / "Preferences"); none:
  // no entry.
  std::optional<std::vector<std::uint8_t>> preferences = {};
  std::string profileExtra = {};      // more profile text (other applications)
  std::string deviceFailure = {};     // non-empty: the display cannot be opened, for this reason
  bool keepScreen = false;            // the device keeps what was presented (HeadlessDevice::keepScreen)
  std::function<void()> beforeStart = {};  // in the child, right before TavroMain
  std::function<void(int)> afterEnd = {};   // in the child, given TavroMain's result
  // The program may end before the script is done (a step ends it, or its
  // start fails); else a run that does not reach the last step fails.
  bool endsEarly = false;
};

// What a step can do and see. Everything runs in the child, between two
// messages of the program.
class Desk {
 public:
  explicit Desk(device::HeadlessDevice& device) : device_(device) {}
  device::HeadlessDevice& device() { return device_; }

  HWND frame() const { return hwndFrame; }
  HWND client() const;
  SWP framePos() const;  // WinQueryWindowPos of the frame
  Rect clientRect() const;  // the client's rectangle on the desktop
  Rect nativeRect() const;  // the frame's native window on the desktop

  // The main menu's item attributes (MM_QUERYITEMATTR, submenus searched).
  USHORT menuAttr(USHORT id, USHORT mask) const;
  bool checked(USHORT id) const { return menuAttr(id, MIA_CHECKED) != 0; }
  bool disabled(USHORT id) const { return menuAttr(id, MIA_DISABLED) != 0; }

  MRESULT send(HWND hwnd, USHORT msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);
  // A menu command as the menu delivers it, sent to the client.
  void command(USHORT id);
  BOOL saveApplication();  // WM_SAVEAPPLICATION to the client, as the desktop sends it

  // Input: a character key with modifiers (device::kAlt, kShift, kCtrl);
  // pointer actions at desktop points.
  void key(char ch, std::uint32_t mods = 0);
  void click(Point desktop);
  void doubleClick(Point desktop);
  void drag(Point from, Point to);
  void advance(std::uint64_t ms) { device_.advance(ms); }
  void terminate();  // SIGTERM to this process, as the desktop sends it

  // Points: client (x, y) in pels, or a page point of the face's 200 x 200
  // page, on the desktop.
  Point clientPoint(int x, int y) const;
  Point pagePoint(int x, int y) const;
  Point clientCentre() const;
  std::uint32_t pel(Point desktop) const { return device_.desktopPel(desktop); }
  bool png(const std::string& path) const;  // the frame's native window

 private:
  device::HeadlessDevice& device_;
};

using Step = std::function<void(Desk&)>;

struct Result {
  int exitCode = kStillRunning;  // TavroMain's result
  std::string crash;             // how the child died, if it did not end normally
  int stepsRun = 0;
  std::string stderrText;
  std::string profileBefore;  // the profile file as the run began ("" if none)
  std::string profile;        // the profile file after the run ("" if none)

  // The "Preferences" record now in the profile, if there is one.
  std::optional<std::vector<std::uint8_t>> storedPreferences() const;
};

Result RunTavro(const Setup& setup, const std::vector<Step>& steps);

// A record as a first start saves it (the default ticks and colours) with
// the given display mode and frame position.
PREFERENCES SavedRecord(USHORT usDispMode, const SWP& swp);

// The stored form of a record, and the record from stored bytes (zeros
// beyond what they cover).
std::vector<std::uint8_t> Bytes(const PREFERENCES& p);
PREFERENCES Record(const std::vector<std::uint8_t>& bytes);

}  // namespace tavro::scenario
