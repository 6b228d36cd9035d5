// A termination request that a signal handler can raise and an event wait
// notices at once: the handler sets a flag and writes a byte to a pipe (both
// async-signal-safe); the wait watches the pipe's read end beside the
// display connection.
#pragma once

#include <csignal>

namespace tavro::device {

class TerminateRequest {
 public:
  TerminateRequest();
  ~TerminateRequest();
  TerminateRequest(const TerminateRequest&) = delete;
  TerminateRequest& operator=(const TerminateRequest&) = delete;

  void raise();  // async-signal-safe
  bool take();   // true once per raise; empties the pipe
  bool pending() const { return pending_ != 0; }
  int fd() const { return pipe_[0]; }  // readable while a request is pending; -1 without a pipe

 private:
  volatile std::sig_atomic_t pending_ = 0;
  int pipe_[2] = {-1, -1};
};

}  // namespace tavro::device
