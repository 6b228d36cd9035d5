#include "platform/device/wakeup.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavro::device {
namespace {
constexpr char kWake = 'w';
constexpr char kStop = 's';
}  // namespace

TerminateRequest::TerminateRequest() {
  if (pipe2(pipe_, O_CLOEXEC) != 0) {
    pipe_[0] = pipe_[1] = -1;  // requests still set the flag; the wait sees it when it wakes
    return;
  }
  // A full pipe must never block a signal handler: one byte pending is enough.
  fcntl(pipe_[1], F_SETFL, fcntl(pipe_[1], F_GETFL) | O_NONBLOCK);
}

TerminateRequest::~TerminateRequest() {
  stopForwarding();
  for (int fd : pipe_)
    if (fd >= 0) close(fd);
}

void TerminateRequest::startForwarding(std::uint32_t sdlEventType) {
  if (forwarder_.joinable() || pipe_[0] < 0) return;
  forwarder_ = std::thread([this, sdlEventType] { forward(sdlEventType); });
}

void TerminateRequest::stopForwarding() {
  if (!forwarder_.joinable()) return;
  char stop = kStop;
  // Blocking is fine here (not a signal handler), but the pipe is
  // non-blocking: retry until the stop byte is in.
  while (write(pipe_[1], &stop, 1) < 0 && (errno == EINTR || errno == EAGAIN)) SDL_Delay(1);
  forwarder_.join();
}

void TerminateRequest::forward(std::uint32_t sdlEventType) {
  for (;;) {
    char c;
    ssize_t n = read(pipe_[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == kStop) return;
    SDL_Event wake{};
    wake.type = sdlEventType;
    SDL_PushEvent(&wake);
  }
}

void TerminateRequest::raise() {
  int savedErrno = errno;  // a handler must leave errno as it found it
  pending_ = 1;
  if (pipe_[1] >= 0) {
    char c = kWake;
    [[maybe_unused]] ssize_t n = write(pipe_[1], &c, 1);
  }
  errno = savedErrno;
}

bool TerminateRequest::take() {
  if (!pending_) return false;
  pending_ = 0;
  return true;
}

}  // namespace tavro::device
