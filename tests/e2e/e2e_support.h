// What every end-to-end test does with the real program on its private X
// server: starting and stopping the program, waiting for what the screen
// should show, driving it with xdotool, reading a pel back and leaving a
// screenshot for a look.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::test {

// Polls until the condition holds, for at most `bound`: generous, since it
// costs time only when the condition never comes, and a loaded machine
// must make a test slower, never red.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds bound = std::chrono::seconds(30));

// The program, started on this display with these settings of its
// environment (a setting without a value is removed), through a launcher
// when one is given (its command line before the program's); the child's id.
// Its zone is Europe/Berlin unless the settings name one: never the
// machine's.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;
pid_t StartProgram(const std::string& display, const Environment& environment,
                   const std::vector<std::string>& launcher = {});
// Kills a program still running, and whatever its launcher started, and
// reaps it; the id is -1 afterwards.
void StopProgram(pid_t& pid);

// Runs xdotool on the display with these arguments; failing fails the test.
void Xdotool(const std::string& display, const std::string& args);
// A drag as a hand makes it: the pointer to the first point, the button
// held, through each further point, let go; each step an xdotool run of its
// own. Given a `watch` (what the window being dragged looks like, e.g. its
// place), each step after the first waits until the watch has changed
// since the step before, however slow the program is to take it up.
struct ScreenPoint {
  int x = 0, y = 0;
};
void Drag(const std::string& display, const std::vector<ScreenPoint>& path,
          const std::function<std::string()>& watch = {});
// One pel of the screen (0x00RRGGBB), 0xFF000000 when it cannot be read.
std::uint32_t ScreenPel(const std::string& display, int x, int y);
// What a shell command writes on stdout.
std::string CommandOutput(const std::string& command);
// Leaves a screenshot of the whole screen under this file name in the
// working folder. For a look only: one not taken does not fail the test.
void Screenshot(const std::string& display, const std::string& name);

}  // namespace tavro::test
