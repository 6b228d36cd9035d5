// A connection to the system bus for talking to the time-date service
// (org.freedesktop.timedate1). Each call is sent and then waited for with
// the thread's messages flowing (win/modal_wait.h): the service may take
// its time, or wait for the user's password, while the clock keeps running.
//
// The bus library (sd-bus, from libsystemd, base/sd_bus_library.h) is loaded
// only when a bus is first spoken to: a clock that is never set, on a
// desktop without an accessibility bus, does not carry it.
#pragma once

#include <cstdint>
#include <string>

struct sd_bus;

namespace tavro::dos {

struct BusReply {
  bool ok = false;
  std::string error;    // the D-Bus error name when not ok ("" when the bus is gone)
  std::string message;  // the service's own words, if any
  bool value = false;   // a boolean the reply carried (GetBool)
  bool abandoned = false;  // the program is ending: the call was given up unanswered
};

class TimedateBus {
 public:
  TimedateBus() = default;
  ~TimedateBus();
  TimedateBus(const TimedateBus&) = delete;
  TimedateBus& operator=(const TimedateBus&) = delete;

  // Connects to the system bus; false without a bus or the bus library.
  bool open();

  BusReply getBool(const char* property);  // a boolean property of the service
  BusReply setNtp(bool on);                // SetNTP(on, interactive)
  BusReply setTime(std::int64_t usec, bool relative);  // SetTime(usec, relative, interactive)

 private:
  sd_bus* bus_ = nullptr;
};

}  // namespace tavro::dos
