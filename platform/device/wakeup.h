// A termination request that a signal handler can raise and an SDL event
// wait notices at once. The handler only sets a flag and writes a byte to a
// pipe (both async-signal-safe); a small thread turns the byte into an SDL
// user event, which wakes SDL_WaitEventTimeout. Pushing the event from the
// handler itself could deadlock on SDL's event-queue lock.
#pragma once

#include <csignal>
#include <cstdint>
#include <thread>

namespace tavro::device {

class TerminateRequest {
 public:
  TerminateRequest();
  ~TerminateRequest();
  TerminateRequest(const TerminateRequest&) = delete;
  TerminateRequest& operator=(const TerminateRequest&) = delete;

  // Starts forwarding requests as SDL events of this type (SDL is up).
  void startForwarding(std::uint32_t sdlEventType);
  void stopForwarding();

  void raise();  // async-signal-safe
  bool take();   // true once per raise
  bool pending() const { return pending_ != 0; }

 private:
  void forward(std::uint32_t sdlEventType);

  volatile std::sig_atomic_t pending_ = 0;
  int pipe_[2] = {-1, -1};
  std::thread forwarder_;
};

}  // namespace tavro::device
