// What the end-to-end tests about a desktop share: a window's place on the
// screen, the stored settings record with the frame's place in it, and the
// test's own view of the server, the way a window manager's tools see it.
#pragma once

#include <cstdint>
#include <filesystem>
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

}  // namespace tavro::test
