#include "xvfb.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "x_client.h"

namespace tavro::test {
namespace {

constexpr int kStartTimeoutMs = 10000;

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

bool CanConnect(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// In a child: stdout and stderr to /dev/null.
void Silence() {
  int null = open("/dev/null", O_WRONLY);
  if (null < 0) return;
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  close(null);
}

// Whether the window manager manages new windows yet: it names itself
// early in its start, and a window mapped in the moment after that can be
// missed for good (openbox then never manages it). A probe window shows
// it by the WM_STATE the manager gives it; one that stays unmanaged for a
// while is replaced by a fresh one.
bool ManagesWindows(const std::string& display, std::chrono::steady_clock::time_point deadline) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  Atom wmState = XInternAtom(d, "WM_STATE", False);
  bool managed = false;
  while (!managed && std::chrono::steady_clock::now() < deadline) {
    Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(d, probe);
    auto retry = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!managed && std::chrono::steady_clock::now() < std::min(retry, deadline)) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      managed = XGetWindowProperty(d, probe, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                                   &data) == Success &&
                type == wmState;
      if (data) XFree(data);
      if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(d, probe);
  }
  XCloseDisplay(d);
  return managed;
}

}  // namespace

const char* WindowManagerTitle(WindowManager wm) {
  // (Xlib's macros take the name None.)
  if (wm == WindowManager::Openbox) return "Openbox";
  if (wm == WindowManager::Icewm) return "IceWM";
  if (wm == WindowManager::Xfwm4) return "Xfwm4";
  return "";
}

XServer::XServer(WindowManager wm) : XServer(wm, {}) {}

XServer::XServer(WindowManager wm, std::vector<std::string> serverArguments)
    : oldDisplay_(Env("DISPLAY")), oldWayland_(Env("WAYLAND_DISPLAY")) {
  // Nothing in this process or its children may reach the user's desktop,
  // not even when the private server fails to start.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::vector<std::string> argv = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                   "-noreset"};
  argv.insert(argv.end(), serverArguments.begin(), serverArguments.end());
  start(wm, argv);
}

std::unique_ptr<XServer> XServer::Nested(WindowManager wm, std::vector<std::string> xephyrArguments) {
  return std::unique_ptr<XServer>(new XServer(NestedTag{}, wm, std::move(xephyrArguments)));
}

XServer::XServer(NestedTag, WindowManager wm, std::vector<std::string> xephyrArguments)
    : oldDisplay_(Env("DISPLAY")), oldWayland_(Env("WAYLAND_DISPLAY")) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Room for heads side by side.
  std::string host = startServer({"Xvfb", "-displayfd", "3", "-screen", "0", "4096x2048x24", "-nolisten", "tcp",
                                  "-noreset"},
                                 hostPid_);
  if (host.empty()) return;
  setenv("DISPLAY", host.c_str(), 1);  // where the Xephyr shows
  std::vector<std::string> argv = {"Xephyr", "-displayfd", "3", "-nolisten", "tcp", "-noreset"};
  argv.insert(argv.end(), xephyrArguments.begin(), xephyrArguments.end());
  start(wm, argv);
}

void XServer::start(WindowManager wm, const std::vector<std::string>& argv) {
  display_ = startServer(argv, serverPid_);
  unsetenv("DISPLAY");  // a nested server's host is no one else's business
  if (display_.empty()) return;
  setenv("DISPLAY", display_.c_str(), 1);
  if (wm != WindowManager{}) startWindowManager(wm);
}

// An X server started with -displayfd 3 writes the display number it took
// there once it accepts connections.
std::string XServer::startServer(const std::vector<std::string>& args, pid_t& pid) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return "";
  }
  pid = fork();
  if (pid < 0) {
    error_ = "fork failed";
    close(fds[0]);
    close(fds[1]);
    return "";
  }
  if (pid == 0) {
    dup2(fds[1], 3);  // clears close-on-exec on the copy
    Silence();
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos) {
    int r = poll(&p, 1, kStartTimeoutMs);
    if (r < 0 && errno == EINTR) continue;
    char buf[16];
    ssize_t n = r > 0 ? read(fds[0], buf, sizeof buf) : 0;
    if (n <= 0) break;
    number.append(buf, n);
  }
  close(fds[0]);
  std::size_t end = number.find('\n');
  if (end == std::string::npos) {
    error_ = args[0] + " did not start (is it installed?)";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    return "";
  }
  std::string display = ":" + number.substr(0, end);
  if (!CanConnect(display)) {
    error_ = args[0] + " started on " + display + " but refuses connections";
    return "";
  }
  return display;
}

// The window manager keeps its configuration, cache and data in a folder of
// its own, not in the user's home.
bool XServer::startWindowManager(WindowManager wm) {
  char folder[] = "/tmp/tavro-wm-XXXXXX";
  if (!mkdtemp(folder)) {
    error_ = "cannot make a folder for the window manager";
    return false;
  }
  wmHome_ = folder;
  std::string name = wm == WindowManager::Openbox ? "openbox" : wm == WindowManager::Icewm ? "icewm" : "xfwm4";
  wmPid_ = fork();
  if (wmPid_ < 0) {
    error_ = "fork failed";
    return false;
  }
  if (wmPid_ == 0) {
    Silence();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "HOME"})
      setenv(var, folder, 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // no settings daemon of the user's: the defaults
    if (wm == WindowManager::Openbox) execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    if (wm == WindowManager::Icewm) execlp("icewm", "icewm", static_cast<char*>(nullptr));
    execlp("xfwm4", "xfwm4", "--compositor=off", "--sm-client-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (WindowManagerName(display_).empty()) {
    if (waitpid(wmPid_, nullptr, WNOHANG) == wmPid_) {
      wmPid_ = -1;
      error_ = name + " ended at start (is it installed?)";
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = name + " did not take the screen";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A start beside a busy build can take seconds more.
  if (!ManagesWindows(display_, std::chrono::steady_clock::now() + std::chrono::seconds(30))) {
    int status = 0;
    bool ended = waitpid(wmPid_, &status, WNOHANG) == wmPid_;
    if (ended) wmPid_ = -1;
    error_ = ended ? name + " ended after taking the screen (status " + std::to_string(status) + ")"
                   : name + " took the screen but manages no window";
    return false;
  }
  return true;
}

XServer::~XServer() {
  Stop(wmPid_);
  Stop(serverPid_);
  Stop(hostPid_);
  if (!wmHome_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(wmHome_, ignored);
  }
  Restore("DISPLAY", oldDisplay_);
  Restore("WAYLAND_DISPLAY", oldWayland_);
}

}  // namespace tavro::test
