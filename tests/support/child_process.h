// The processes a test starts (X servers, window managers, daemons, the
// program) end with it. A child left running keeps the test's output open,
// and the test runner waits on that output until its own time-out, so a
// test that dies abruptly would look like one that hangs.
#pragma once

#include <sys/types.h>

namespace tavro::test {

// fork(); the child is killed when the test process ends, however it ends.
pid_t ForkChild();
// Sends the signal, gives the child a few seconds to end, then kills it;
// reaps it in any case. The id is -1 afterwards.
void StopChild(pid_t& pid, int signal);

}  // namespace tavro::test
