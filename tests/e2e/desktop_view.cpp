/*
 * Runs the program under test on a given X display and inspects its windows through a separate
 * Xlib connection. A run writes a profile, starts the program on it and polls until its main
 * window is found by type and mapped; place, state and property queries then go through the same
 * view, while pixels, keys and the close request go through helpers that take the display name.
 * Frame positions are flipped between the screen's top-left origin and the profile's bottom-left
 * one in both directions.
 */
#include "e2e/desktop_view.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "e2e/e2e_support.h"
#include "support/x_client.h"
#include "support/x_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavro::test {

std::string Describe(const Place& p) {
  std::ostringstream s;
  s << p.x << "," << p.y << " " << p.width << "x" << p.height << (p.viewable ? "" : " hidden");
  return s.str();
}

// The record: 28 bytes of settings, then the frame's SWP (fs, cy, cx, y,
// x, PM convention: y of the bottom edge) and two handles.
std::string ProfileWithFrame(int x, int yTop, int cx, int cy, int fs) {
  // The profile measures y upwards to the frame's bottom edge: a top of 60 and a height of 384
  // give 768 - 60 - 384 = 324.
  int pmY = kScreenHeight - yTop - cy;
  std::vector<std::uint8_t> b = {1, 0, 2, 0, 13, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 11, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0x11, 0};
  // Each value is a 16-bit word, low byte first, so 324 (0x0144) is stored as 44 01; a negative
  // one keeps its two's complement bytes.
  for (int v : {fs, cy, cx, pmY, x}) b.push_back(static_cast<std::uint8_t>(v)), b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.resize(46, 0);
  std::string text = "[TavroProgram 2.0]\nPreferences=hex:";
  char pair[4];
  for (std::uint8_t c : b) std::snprintf(pair, sizeof pair, "%02x ", c), text += pair;
  return text + "\n";
}

// Reads the first Preferences line only; with none, or a short one, the result is empty and `fs`
// is left untouched.
std::optional<Place> SavedFrame(const std::filesystem::path& ini, int* fs) {
  std::ifstream in(ini);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("Preferences=hex:")) continue;
    std::istringstream hex(line.substr(16));
    std::vector<int> b;
    std::string pair;
    while (hex >> pair) b.push_back(std::stoi(pair, nullptr, 16));
    // 28 bytes of settings and five 2-byte words make 38; the handles after them are not read.
    if (b.size() < 38) return std::nullopt;
    // Signed, so a frame partly off the screen keeps its negative place: FE FF reads as -2.
    auto word = [&](int at) { return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)); };
    if (fs) *fs = static_cast<std::uint16_t>(word(28));
    int cy = word(30), cx = word(32), y = word(34), x = word(36);
    return Place{x, kScreenHeight - y - cy, cx, cy, true};
  }
  return std::nullopt;
}

std::string Xprop(const std::string& display, unsigned long window) {
  return CommandOutput("DISPLAY=" + display + " xprop -notype -id " + std::to_string(window) + " 2>&1");
}

XView::XView(const std::string& display) : d_(XOpenDisplay(display.c_str())) {}
XView::~XView() {
  if (d_) XCloseDisplay(d_);
}

Window XView::root() { return DefaultRootWindow(d_); }

std::vector<Window> XView::clients() {
  XSync(d_, False);
  std::vector<Window> out;
  collect(DefaultRootWindow(d_), 0, out);
  return out;
}

// The first match in the order of the tree walk, or 0 when no client has the type.
Window XView::byType(const std::string& type) {
  for (Window w : clients())
    for (Atom a : atoms(w, "_NET_WM_WINDOW_TYPE"))
      if (a == atom(type.c_str())) return w;
  return 0;
}

Place XView::place(Window w) {
  XWindowAttributes a{};
  Place p;
  if (!XGetWindowAttributes(d_, w, &a)) return p;
  Window child;
  // The attributes give x and y relative to the parent, which may be a manager's frame, so the
  // origin is translated to the root window.
  XTranslateCoordinates(d_, w, DefaultRootWindow(d_), 0, 0, &p.x, &p.y, &child);
  p.width = a.width, p.height = a.height;
  p.viewable = a.map_state == IsViewable;
  return p;
}

std::vector<Atom> XView::atoms(Window w, const char* property) {
  std::vector<Atom> out;
  for (unsigned long v : values(w, property, XA_ATOM)) out.push_back(v);
  return out;
}

bool XView::hasState(Window w, const char* state) {
  for (Atom a : atoms(w, "_NET_WM_STATE"))
    if (a == atom(state)) return true;
  return false;
}

// `max` counts 32-bit units. A property that is absent or of another type gives an empty list.
std::vector<unsigned long> XView::values(Window w, const char* property, Atom type, long max) {
  std::vector<unsigned long> out;
  Atom actual;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d_, w, atom(property), 0, max, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    out.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return out;
}

Atom XView::atom(const char* name) { return XInternAtom(d_, name, False); }

// Descends only through windows without a class hint, as a manager's frames may be, and looks at
// most three levels below the root.
void XView::collect(Window w, int depth, std::vector<Window>& out) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d_, w, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XClassHint hint{};
    if (XGetClassHint(d_, children[i], &hint)) {
      if (hint.res_name && std::string(hint.res_name) == "tavro") out.push_back(children[i]);
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    } else if (depth < 2) {
      collect(children[i], depth + 1, out);
    }
  }
  if (children) XFree(children);
}

bool WaitLong(const std::function<bool()>& condition) { return WaitUntil(condition, std::chrono::seconds(60)); }

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

DesktopRun::DesktopRun(const std::string& display, const std::string& tag)
    : display_(display),
      dir_(std::filesystem::temp_directory_path() / ("tavro-" + tag + "-" + std::to_string(getpid()))),
      ini_(dir_ / "user.ini"),
      view_(display) {
  std::filesystem::create_directories(dir_);
}

DesktopRun::~DesktopRun() {
  // Stopped first, so that the program cannot write into the folder while it is being removed.
  StopProgram(pid_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

XWindowId DesktopRun::start(const std::string& profile) {
  StopProgram(pid_);  // one that failed to end must not outlive the test
  // The temporary stream closes at the end of this statement, so the profile is complete before
  // the program starts. An empty `profile` leaves a file from an earlier run in place.
  if (!profile.empty()) std::ofstream(ini_) << profile;
  pid_ = StartProgram(display_, {{"TAVRO_DEVICE", "x11"}, {"USER_INI", ini_.string()}, {"TAVRO_TIME", "2024-05-17T10:08:30"}});
  XWindowId main = 0;
  WaitLong([&] { return (main = view_.byType("_NET_WM_WINDOW_TYPE_NORMAL")) != 0 && view_.place(main).viewable; });
  return main;
}

bool DesktopRun::closeAndWait(XWindowId main) {
  if (!SendCloseRequest(display_, main)) return false;
  int status = -1;
  if (!WaitLong([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) return false;
  // The process has been reaped and its number may be reused, so it must not be kept for a later
  // stop.
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DesktopRun::placedAt(XWindowId w, const Place& p) {
  // The comparison includes `viewable`, so a hidden window at the right place does not match a
  // visible one.
  return WaitLong([&] { return view_.place(w) == p; });
}

bool DesktopRun::titleShowsAt(int x, int y) {
  return WaitLong([&] { return pel(x, y) == kTitleBlue; });
}

std::uint32_t DesktopRun::pel(int x, int y) { return ScreenPel(display_, x, y); }

void DesktopRun::xdo(const std::string& args) { Xdotool(display_, args); }

}  // namespace tavro::test
