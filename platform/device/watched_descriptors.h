// The descriptors a device's wait watches beside the windowing system's:
// one a user of the wait (a service call awaiting its answer, the
// accessibility buses), so that each sets and clears its own.
#pragma once

#include <poll.h>

#include <array>

namespace tavro::device {

enum class Watch { ServiceCall, SessionBus, AccessibilityBus, Count };

class WatchedDescriptors {
 public:
  void set(Watch which, int fd, short events) { slots_[static_cast<int>(which)] = {fd, events, 0}; }
  bool any() const {
    for (const pollfd& p : slots_)
      if (p.fd >= 0) return true;
    return false;
  }
  // Appends the watched ones to fds; their count.
  nfds_t appendTo(pollfd* fds) const {
    nfds_t n = 0;
    for (const pollfd& p : slots_)
      if (p.fd >= 0) fds[n++] = p;
    return n;
  }
  static constexpr int kCount = static_cast<int>(Watch::Count);

 private:
  std::array<pollfd, kCount> slots_{{{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}};
};

// True when one of the n descriptors polled has something to say.
inline bool AnyReady(const pollfd* fds, nfds_t n) {
  for (nfds_t i = 0; i < n; ++i)
    if (fds[i].revents) return true;
  return false;
}

}  // namespace tavro::device
