// Waiting for something outside the program (a service's answer, which may
// wait in turn for the user's password) the way a modal dialog waits for
// the user: the thread's messages keep flowing, so timers tick, windows
// paint and a dialog keeps refreshing, while input to the program's windows
// is held back and dropped, since no window may act on it until the answer
// is in. One thread throughout: the device's wait watches the descriptor
// beside the windowing system's.
#pragma once

#include <cstdint>
#include <functional>

namespace tavro::win {

// Called first and whenever the descriptor is ready or a message has been
// handled: does what it can without blocking and returns true once the wait
// is over, or sets the descriptor to watch and poll's events for it.
using WaitStep = std::function<bool(int& fd, short& events)>;

// Runs until the step says it is done. False when the program is ending
// meanwhile (WM_QUIT, which is put back for the loop below); then the step
// has not finished. Without a message queue the thread simply sleeps on
// the descriptor.
bool WaitWithMessagesFlowing(const WaitStep& step);

// Counts the user's input (keys, pointer): two readings alike mean that the
// user has done nothing in between, so an answer given stands.
std::uint64_t InputCount();

}  // namespace tavro::win
