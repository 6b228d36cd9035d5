// What the end-to-end tests about a desktop share: a window's place on the
// screen, the stored settings record with the frame's place in it, and the
// test's own view of the server, the way a window manager's tools see it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace tavro::test {

inline constexpr std::uint32_t kTitleBlue = 0x000080;  // the active title bar
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBackground = 0x008080;  // the analog face's dark cyan background
inline constexpr int kScreenHeight = 768;  // the primary monitor's, whose bottom is PM's origin

// A window's place on the screen (origin top left) and whether it shows.
struct Place {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
  bool operator==(const Place&) const = default;
};
std::string Describe(const Place& p);

// The stored settings record with the frame at this place (top left, on
// the screen) and these SWP flags (SWP_MAXIMIZE 0x0800, SWP_MINIMIZE 0x0400).
std::string ProfileWithFrame(int x, int yTop, int cx, int cy, int fs = 0);
// The frame's place in a saved profile, on the screen; its flags in `fs`.
std::optional<Place> SavedFrame(const std::filesystem::path& ini, int* fs = nullptr);

// Runs xprop on a window; its output, one property a line.
std::string Xprop(const std::string& display, unsigned long window);

// Xlib's identifiers, without its macros.
using XWindowId = unsigned long;
using XAtom = unsigned long;

class XView {
 public:
  explicit XView(const std::string& display);
  ~XView();
  XView(const XView&) = delete;
  XView& operator=(const XView&) = delete;
  bool ok() const { return d_ != nullptr; }

  XWindowId root();
  // The program's client windows, also inside the manager's frames.
  std::vector<XWindowId> clients();
  XWindowId byType(const std::string& type);
  Place place(XWindowId w);
  std::vector<XAtom> atoms(XWindowId w, const char* property);
  bool hasState(XWindowId w, const char* state);
  std::vector<unsigned long> values(XWindowId w, const char* property, XAtom type, long max = 1 << 16);
  XAtom atom(const char* name);

 private:
  void collect(XWindowId w, int depth, std::vector<XWindowId>& out);
  _XDisplay* d_;
};

// Polls for a while that suits a window manager starting beside a busy
// build, which can take seconds to manage a window.
bool WaitLong(const std::function<bool()>& condition);
// "x y" for xdotool.
std::string At(int x, int y);

// A test's runs of the program on its server: the profile in a folder of
// its own, one program at a time started and stopped, and the server seen
// as a window manager's tools see it.
class DesktopRun {
 public:
  DesktopRun(const std::string& display, const std::string& tag);
  ~DesktopRun();  // stops the program, removes the folder
  DesktopRun(const DesktopRun&) = delete;
  DesktopRun& operator=(const DesktopRun&) = delete;
  bool ok() const { return view_.ok(); }

  // Starts the program with this profile ("" for none: a first start); its
  // main window once mapped, 0 when it never maps.
  XWindowId start(const std::string& profile);
  // The manager's close: whether the program then ended with status 0.
  bool closeAndWait(XWindowId main);

  bool placedAt(XWindowId w, const Place& p);
  bool titleShowsAt(int x, int y);  // the active title bar's blue there
  std::uint32_t pel(int x, int y);
  void xdo(const std::string& args);
  XView& view() { return view_; }
  const std::filesystem::path& ini() const { return ini_; }
  const std::string& display() const { return display_; }

 private:
  std::string display_;
  std::filesystem::path dir_, ini_;
  pid_t pid_ = -1;
  XView view_;
};

}  // namespace tavro::test
