#include "support/child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tavro::test {

namespace {

// Long enough for a server to close its clients, short beside the test
// runner's time-out.
constexpr auto kGrace = std::chrono::seconds(5);

}  // namespace

pid_t ForkChild() {
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the test ended before the request took hold
  }
  return pid;
}

void StopChild(pid_t& pid, int signal) {
  if (pid <= 0) return void(pid = -1);
  kill(pid, signal);
  auto deadline = std::chrono::steady_clock::now() + kGrace;
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid = -1;
}

}  // namespace tavro::test
