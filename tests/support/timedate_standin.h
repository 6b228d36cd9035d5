// A stand-in for the system's time-date service: a private D-Bus daemon of
// its own, named as the system bus in this process's environment
// (DBUS_SYSTEM_BUS_ADDRESS), with python3-dbusmock's timedated template on
// it. Programs started from here (scenario children) inherit the bus. The
// machine's clock is never touched: the stand-in only records the calls.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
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
  explicit TimedateStandIn(bool withService = true);
  ~TimedateStandIn();  // stops both processes, restores the environment
  TimedateStandIn(const TimedateStandIn&) = delete;
  TimedateStandIn& operator=(const TimedateStandIn&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // From now on SetTime fails with this D-Bus error name.
  bool refuseWith(const std::string& errorName);
  // The SetTime calls the service has had, oldest first.
  std::vector<SetTimeCall> setTimeCalls();

 private:
  bool startBus();
  bool startService();

  std::string dir_;
  std::string address_;
  std::string previous_;
  bool hadPrevious_ = false;
  pid_t busPid_ = -1;
  pid_t servicePid_ = -1;
  std::string error_;
};

}  // namespace tavro::test
