#include "platform/device/wakeup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavro::device {

TerminateRequest::TerminateRequest() {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;  // requests still set the flag; the wait sees it when it wakes
  }
  // Non-blocking both ways: a full pipe must never block a signal handler,
  // and draining must stop when it is empty.
}

TerminateRequest::~TerminateRequest() {
  for (int fd : pipe_)
    if (fd >= 0) close(fd);
}

void TerminateRequest::raise() {
  int savedErrno = errno;  // a handler must leave errno as it found it
  pending_ = 1;
  if (pipe_[1] >= 0) {
    char c = 'w';
    [[maybe_unused]] ssize_t n = write(pipe_[1], &c, 1);
  }
  errno = savedErrno;
}

bool TerminateRequest::take() {
  if (!pending_) return false;
  pending_ = 0;
  char buf[16];
  if (pipe_[0] >= 0)
    while (read(pipe_[0], buf, sizeof buf) > 0) {
    }
  return true;
}

}  // namespace tavro::device
