// A private X server for tests that need one: an Xvfb started for the
// lifetime of this object on a display number the server picks itself, so
// parallel tests never collide. The user's DISPLAY is never used: a test
// must not draw or type on a real desktop. Optionally a window manager runs
// on it, for tests about how the program behaves under one. Or a Xephyr
// nested in a private Xvfb, for a server of several heads (Xinerama) that
// lie side by side.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::test {

enum class WindowManager { None, Openbox, Icewm, Xfwm4 };
// Its name as the manager gives it on the screen (EWMH), "" for None.
const char* WindowManagerTitle(WindowManager wm);

class XServer {
 public:
  explicit XServer(WindowManager wm = WindowManager::None);
  // With arguments of the test's own for Xvfb, e.g. {"-extension", "MIT-SHM"}
  // for a server that shares no memory, as a remote one.
  XServer(WindowManager wm, std::vector<std::string> serverArguments);
  // A Xephyr with these arguments (e.g. {"+xinerama", "-screen", "1024x768",
  // "-screen", "1024x768"}) on an Xvfb of its own, which stays hidden
  // behind it: display() is the Xephyr's.
  static std::unique_ptr<XServer> Nested(WindowManager wm, std::vector<std::string> xephyrArguments);
  // Stops what it started; DISPLAY and WAYLAND_DISPLAY are as they were.
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // why there is no server
  const std::string& display() const { return display_; }  // ":N"

 private:
  struct NestedTag {};
  XServer(NestedTag, WindowManager wm, std::vector<std::string> xephyrArguments);
  // Starts an X server that writes its display number to descriptor 3;
  // its display, "" on failure (error_ says why).
  std::string startServer(const std::vector<std::string>& argv, pid_t& pid);
  void start(WindowManager wm, const std::vector<std::string>& argv);
  bool startWindowManager(WindowManager wm);

  pid_t hostPid_ = -1;  // the Xvfb a nested server shows on

  std::string display_;
  std::string error_;
  pid_t serverPid_ = -1;
  pid_t wmPid_ = -1;
  std::string wmHome_;  // the window manager's XDG folders, removed at the end
  // What the process environment held before, restored at the end.
  std::optional<std::string> oldDisplay_;
  std::optional<std::string> oldWayland_;
};

}  // namespace tavro::test
