// A stand-in for the system's time-date service: a private D-Bus daemon of
// its own, named as the system bus in this process's environment
// (DBUS_SYSTEM_BUS_ADDRESS), with python3-dbusmock's timedated template on
// it. Programs started from here (scenario children) inherit the bus. The
// machine's clock is never touched: the stand-in only records the calls.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavro::test {

struct SetTimeCall {
  std::int64_t usec = 0;
  bool relative = false;
  bool interactive = false;
};

class TimedateStandIn {
 public:
  // withService false: the bus alone, with nobody owning the service's name.
  // ntp: whether the clock is set automatically from the network at first.
  explicit TimedateStandIn(bool withService = true, bool ntp = false);
  ~TimedateStandIn();  // stops both processes, restores the environment
  TimedateStandIn(const TimedateStandIn&) = delete;
  TimedateStandIn& operator=(const TimedateStandIn&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // From now on SetTime fails with this D-Bus error name.
  bool refuseWith(const std::string& errorName);
  // From now on SetTime behaves as systemd's timedated does: it refuses
  // with AutomaticTimeSyncEnabled while NTP is true, and otherwise answers
  // after delayMs (as after a password prompt).
  bool answerLikeTimedated(int delayMs);
  // The NTP property as the service has it now.
  bool ntp();
  // The SetNTP calls the service has had, oldest first: (on, interactive).
  std::vector<std::pair<bool, bool>> setNtpCalls();
  // The SetTime calls the service has had, oldest first.
  std::vector<SetTimeCall> setTimeCalls();

 private:
  bool startBus();
  bool startService(bool ntp);
  bool replaceSetTime(const std::string& pythonCode);

  std::string dir_;
  std::string address_;
  std::string previous_;
  bool hadPrevious_ = false;
  pid_t busPid_ = -1;
  pid_t servicePid_ = -1;
  std::string error_;
};

}  // namespace tavro::test
