#include "platform/dos/clock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/dos/calendar.h"
#include "platform/dos/local_clock.h"
#include "platform/dos/timedate_service.h"
#include "platform/platform.h"
#include "pm/dos.h"

namespace tavro::dos {

namespace {

constexpr const char* kClockVariable = "TAVRO_TIME";
constexpr const char* kSystemBusVariable = "DBUS_SYSTEM_BUS_ADDRESS";

Instant SystemNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<Instant>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// The desktop's clock, and which desktop it belongs to.
struct Ticks {
  const device::Device* desktop = nullptr;
  std::uint64_t ms = 0;
};

Ticks DesktopTicks() {
  if (device::Device* desktop = CurrentDevice()) return {desktop, desktop->nowMs()};
  auto steady = std::chrono::steady_clock::now().time_since_epoch();
  return {nullptr, static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(steady).count())};
}

class ProcessClock {
 public:
  bool local() {
    load();
    return local_;
  }

  Instant now() {
    load();
    if (!local_) return SystemNow();
    Ticks ticks = DesktopTicks();
    return localClock(ticks).now(ticks.ms);
  }

  // Only called with valid fields.
  USHORT set(const DATETIME& dt) {
    load();
    Instant when = InstantOf(dt);
    if (local_) {
      Ticks ticks = DesktopTicks();
      localClock(ticks).set(when, ticks.ms);
      return NO_ERROR;
    }
    // The headless desktop is a test's: its programs never set the machine's
    // clock, and ask a time-date service only on a bus the test named.
    if (device::Device* desktop = CurrentDevice(); desktop && desktop->name() == "headless")
      return std::getenv(kSystemBusVariable) ? SetTimeThroughService(when, SystemNow()) : ERROR_ACCESS_DENIED;
    timespec ts{static_cast<std::time_t>(when / 1000), static_cast<long>(when % 1000) * 1'000'000};
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return NO_ERROR;
    // Without the privilege a desktop user asks the system's service, which
    // asks for the user's password.
    return errno == EPERM ? SetTimeThroughService(when, SystemNow()) : ERROR_TS_DATETIME;
  }

  void reset() { loaded_ = false, running_.reset(); }

 private:
  void load() {
    if (loaded_) return;
    loaded_ = true;
    const char* value = std::getenv(kClockVariable);
    local_ = value && *value;
    std::string why;
    start_ = local_ ? ParseLocalDateTime(value, why) : std::nullopt;
  }

  // A new desktop (tests install one per program they run) has a tick
  // counter of its own: the clock starts afresh on it, at TAVRO_TIME.
  LocalClock& localClock(const Ticks& ticks) {
    if (!running_ || ticks.desktop != desktop_ || !running_->runsOn(ticks.ms)) {
      running_.emplace(start_ ? InstantOf(*start_) : SystemNow(), ticks.ms);
      desktop_ = ticks.desktop;
    }
    return *running_;
  }

  bool loaded_ = false;
  bool local_ = false;
  std::optional<DATETIME> start_;
  std::optional<LocalClock> running_;
  const device::Device* desktop_ = nullptr;
};

ProcessClock& Clock() {
  static ProcessClock clock;
  return clock;
}

}  // namespace

bool CheckClockEnvironment(std::string& why) {
  const char* value = std::getenv(kClockVariable);
  if (!value || !*value) return true;
  std::string problem;
  if (ParseLocalDateTime(value, problem)) return true;
  why = std::string(kClockVariable) + "=\"" + value + "\" is not a valid local date and time: " + problem + ".";
  return false;
}

bool UsesProcessLocalClock() { return Clock().local(); }

void ResetClockForTesting() { Clock().reset(); }

}  // namespace tavro::dos

USHORT APIENTRY DosGetDateTime(PDATETIME pdatetime) {
  if (!pdatetime) return ERROR_INVALID_PARAMETER;
  *pdatetime = tavro::dos::LocalDateTime(tavro::dos::Clock().now());
  return NO_ERROR;
}

// The time zone and weekday of the record are not set: the zone is the
// system's, and the weekday follows from the date.
USHORT APIENTRY DosSetDateTime(PDATETIME pdatetime) {
  if (!pdatetime) return ERROR_INVALID_PARAMETER;
  if (tavro::dos::DateTimeProblem(*pdatetime)) return ERROR_TS_DATETIME;
  return tavro::dos::Clock().set(*pdatetime);
}
