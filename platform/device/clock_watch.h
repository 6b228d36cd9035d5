// What makes the time shown wrong without any timer noticing: the wall
// clock stepped (set by anyone, or a resume from suspend, which the kernel
// reports as a set) and the system's time zone replaced. Two descriptors
// for the device's wait, so that the news costs nothing while nothing
// changes: a timer fd on the wall clock that is cancelled when the clock
// is set, and inotify on the directory of the zone file (a replacement is
// a new file renamed over the old one, which a watch on the file itself
// would lose).
#pragma once

#include <poll.h>

#include <string>

namespace tavro::device {

class ClockWatch {
 public:
  ClockWatch();
  ~ClockWatch();
  ClockWatch(const ClockWatch&) = delete;
  ClockWatch& operator=(const ClockWatch&) = delete;

  // The most descriptors addTo adds.
  static constexpr int kDescriptors = 2;
  // Adds the watch's descriptors to a poll set; returns how many.
  int addTo(pollfd* fds) const;
  // After the poll: true when the clock was stepped or the zone file
  // replaced since the last call. Reads what is pending, re-arms.
  bool takeChange(const pollfd* fds, int count);

 private:
  void armStepTimer();
  bool zoneEvents();

  int stepFd_ = -1;
  int zoneFd_ = -1;
  std::string zoneName_;  // the zone file's name within the watched directory
};

// The file the C library reads the local zone from: TZ's file (":path",
// "/path" or a name under the zone directory), else /etc/localtime; empty
// when TZ is a rule of its own ("CET-1CEST") that no file changes.
std::string ZoneFile();

}  // namespace tavro::device
