/*
 * Runs the program as a process group of its own and works on its display from outside, through
 * shell commands and screen reads. The process id held by the caller links StartProgram to
 * StopProgram, which relies on that group. Drag builds on Xdotool and WaitUntil, pacing its moves
 * by what the caller's watch reports.
 */
#include "e2e/e2e_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/child_process.h"
#include "support/x_screen.h"

namespace tavro::test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look, so that a condition met during the final sleep still counts and a bound of zero
  // still tests once.
  return condition();
}

pid_t StartProgram(const std::string& display, const Environment& environment,
                   const std::vector<std::string>& launcher) {
  pid_t pid = ForkChild();
  if (pid == 0) {
    // A group of its own, so that stopping it stops what a launcher that
    // forks started as well.
    setpgid(0, 0);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("TZ", "Europe/Berlin", 1);
    // Applied after DISPLAY and TZ, so an entry can replace or remove either; of two entries with
    // one name, the later wins.
    for (const auto& [name, value] : environment) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::vector<char*> argv;
    for (const std::string& a : launcher) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(const_cast<char*>(TAVRO_EXE));
    argv.push_back(nullptr);
    // execv does not search PATH, so a launcher's first word must be a path. It returns only on
    // failure, and _exit then skips the exit handlers and stdio buffers copied from the test
    // process.
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid > 0) setpgid(pid, pid);  // whichever side comes first
  return pid;
}

void StopProgram(pid_t& pid) {
  // A negative id signals the whole group. The guard matters: an id of -1 would become kill(1),
  // another process altogether.
  if (pid > 0) kill(-pid, SIGKILL);
  StopChild(pid, SIGKILL);
}

void Xdotool(const std::string& display, const std::string& args) {
  std::string command = "DISPLAY=" + display + " timeout 30 xdotool " + args + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void Drag(const std::string& display, const std::vector<ScreenPoint>& path, const std::function<std::string()>& watch) {
  if (path.empty()) return;
  auto at = [](ScreenPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  Xdotool(display, "mousemove " + at(path.front()) + " mousedown 1");
  for (std::size_t i = 1; i < path.size(); ++i) {
    // Read before the move, or a quick reaction would be missed and the wait run out.
    const std::string before = watch ? watch() : "";
    Xdotool(display, "mousemove " + at(path[i]));
    if (watch) {
      EXPECT_TRUE(WaitUntil([&] { return watch() != before; })) << "the drag's step to " << at(path[i]);
    }
  }
  Xdotool(display, "mouseup 1");
}

std::uint32_t ScreenPel(const std::string& display, int x, int y) {
  ScreenImage image;
  if (!ReadScreen(display, x, y, 1, 1, image)) return 0xFF000000;
  return image.pels[0];
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

void Screenshot(const std::string& display, const std::string& name) {
  std::string command = "DISPLAY=" + display + " timeout 30 " XSHOT " " + name + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "screenshot %s not taken\n", name.c_str());
}

}  // namespace tavro::test
