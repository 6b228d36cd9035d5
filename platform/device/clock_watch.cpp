/*
 * Watches for wall clock steps and time zone replacement through two descriptors that the caller
 * polls. The constructor opens them, addTo hands them to the poll set, and takeChange reads what
 * the poll reported and re-arms the timer. Either descriptor may be -1 after a failed setup, and
 * the other half then works alone.
 */
#include "platform/device/clock_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace tavro::device {

std::string ZoneFile() {
  const char* tz = std::getenv("TZ");
  if (!tz) return "/etc/localtime";
  std::string name = *tz == ':' ? tz + 1 : tz;
  if (name.empty()) return {};
  if (name[0] == '/') return name;
  std::string file = "/usr/share/zoneinfo/" + name;
  struct stat st {};
  // A name with no file behind it, such as "CET-1CEST", is taken as a rule.
  return stat(file.c_str(), &st) == 0 ? file : std::string();
}

ClockWatch::ClockWatch() {
  stepFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  armStepTimer();
  std::string file = ZoneFile();
  std::size_t slash = file.rfind('/');
  // An empty path has no slash, so a rule in TZ leaves the zone unwatched.
  if (slash == std::string::npos) return;
  zoneFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (zoneFd_ < 0) return;
  std::string dir = slash == 0 ? "/" : file.substr(0, slash);
  zoneName_ = file.substr(slash + 1);
  constexpr std::uint32_t kReplaced = IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM;
  if (inotify_add_watch(zoneFd_, dir.c_str(), kReplaced) < 0) {
    close(zoneFd_);
    zoneFd_ = -1;
  }
}

ClockWatch::~ClockWatch() {
  if (stepFd_ >= 0) close(stepFd_);
  if (zoneFd_ >= 0) close(zoneFd_);
}

// An absolute expiry far ahead: it never fires; only its cancellation,
// when the clock is set, wakes the wait.
void ClockWatch::armStepTimer() {
  if (stepFd_ < 0) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  itimerspec far{};
  far.it_value.tv_sec = now.tv_sec + 10L * 365 * 86400;
  if (timerfd_settime(stepFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) != 0) {
    close(stepFd_);
    stepFd_ = -1;
  }
}

int ClockWatch::addTo(pollfd* fds) const {
  int n = 0;
  if (stepFd_ >= 0) fds[n++] = {stepFd_, POLLIN, 0};
  if (zoneFd_ >= 0) fds[n++] = {zoneFd_, POLLIN, 0};
  return n;
}

bool ClockWatch::zoneEvents() {
  alignas(inotify_event) char buf[4096];
  bool replaced = false;
  for (;;) {
    ssize_t n = read(zoneFd_, buf, sizeof buf);
    // Reads until nothing is pending, or the next poll would wake again at once.
    if (n <= 0) return replaced;
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      if (e->len && zoneName_ == e->name) replaced = true;
      // len counts the name's null padding too, so this lands on the next event.
      p += sizeof(inotify_event) + e->len;
    }
  }
}

bool ClockWatch::takeChange(const pollfd* fds, int count) {
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    if (!fds[i].revents) continue;
    if (fds[i].fd == stepFd_) {
      std::uint64_t expiries = 0;
      // Setting the clock makes the read fail with ECANCELED; a successful read is a mere expiry.
      if (read(stepFd_, &expiries, sizeof expiries) < 0 && errno == ECANCELED) changed = true;
      // Measures the far expiry from the new time and arms the cancellation again.
      armStepTimer();
    } else if (fds[i].fd == zoneFd_) {
      // zoneEvents() stands first so that an earlier change cannot short-circuit it and leave its
      // events unread.
      changed = zoneEvents() || changed;
    }
  }
  return changed;
}

}  // namespace tavro::device
