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
#include "platform/res/catalogue.h"
#include "pm/dos.h"

namespace tavro::dos {

namespace {

constexpr const char* kClockVariable = "TAVRO_TIME";
constexpr const char* kSystemBusVariable = "DBUS_SYSTEM_BUS_ADDRESS";

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The system's clock as the machine keeps it: what setting it starts from.
Instant SystemNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<Instant>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// The system's clock as the desktop shows it (the headless desktop runs a
// virtual wall clock), in nanoseconds.
std::int64_t WallNs() {
  if (device::Device* desktop = CurrentDevice()) return desktop->wallNs();
  return device::Device::SystemWallNs();
}

// The desktop's clock, and which desktop it belongs to.
struct Ticks {
  const device::Device* desktop = nullptr;
  std::uint64_t ms = 0;
  std::uint64_t ns = 0;
};

Ticks DesktopTicks() {
  std::uint64_t ns;
  device::Device* desktop = CurrentDevice();
  if (desktop) {
    ns = desktop->nowNs();
  } else {
    auto steady = std::chrono::steady_clock::now().time_since_epoch();
    ns = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(steady).count());
  }
  return {desktop, ns / kNsPerMs, ns};
}

class ProcessClock {
 public:
  bool local() {
    load();
    return local_;
  }

  Instant now() {
    load();
    if (!local_) return FloorDiv(WallNs(), kNsPerMs);
    Ticks ticks = DesktopTicks();
    return localClock(ticks).now(ticks.ms);
  }

  SecondPhase phase() {
    load();
    if (!local_) {
      std::int64_t wall = WallNs();
      std::int64_t second = FloorDiv(wall, kNsPerSecond);
      return {second, static_cast<std::uint64_t>((second + 1) * kNsPerSecond - wall)};
    }
    // The process's clock moves in whole ticks: its next second begins at
    // the tick where it reads a whole second.
    Ticks ticks = DesktopTicks();
    Instant now = localClock(ticks).now(ticks.ms);
    std::int64_t second = FloorDiv(now, 1000);
    std::uint64_t boundaryNs = (ticks.ms + static_cast<std::uint64_t>((second + 1) * 1000 - now)) * kNsPerMs;
    return {second, boundaryNs - ticks.ns};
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
  why = res::Filled(res::Tr("start-up", "%s=\"%s\" is not a valid local date and time: %s."),
                    {kClockVariable, value, problem});
  return false;
}

bool UsesProcessLocalClock() { return Clock().local(); }

void ResetClockForTesting() { Clock().reset(); }

SecondPhase CurrentSecondPhase() { return Clock().phase(); }

void ClockChanged() { ZoneMayHaveChanged(); }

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
