#include "platform/dos/timedate_service.h"

#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include <cstring>

#include "pm/dos.h"

namespace tavro::dos {

namespace {

constexpr const char* kLibrary = "libsystemd.so.0";
constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kObject = "/org/freedesktop/timedate1";
// Long enough for the user to answer the password prompt.
constexpr std::uint64_t kReplyTimeoutUs = 120'000'000;

// The few sd-bus calls a SetTime needs, looked up once.
struct SdBus {
  decltype(&sd_bus_open_system) openSystem = nullptr;
  decltype(&sd_bus_set_allow_interactive_authorization) allowInteractive = nullptr;
  decltype(&sd_bus_set_method_call_timeout) setTimeout = nullptr;
  decltype(&sd_bus_call_method) callMethod = nullptr;
  decltype(&sd_bus_error_free) errorFree = nullptr;
  decltype(&sd_bus_message_unref) messageUnref = nullptr;
  decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;

  bool complete() const {
    return openSystem && allowInteractive && setTimeout && callMethod && errorFree && messageUnref && flushCloseUnref;
  }
};

template <typename F>
void Bind(void* library, F& fn, const char* name) {
  fn = reinterpret_cast<F>(dlsym(library, name));
}

const SdBus* LoadSdBus() {
  static SdBus bus;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    // Kept loaded: a second setting should not pay for it again.
    if (void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL)) {
      Bind(library, bus.openSystem, "sd_bus_open_system");
      Bind(library, bus.allowInteractive, "sd_bus_set_allow_interactive_authorization");
      Bind(library, bus.setTimeout, "sd_bus_set_method_call_timeout");
      Bind(library, bus.callMethod, "sd_bus_call_method");
      Bind(library, bus.errorFree, "sd_bus_error_free");
      Bind(library, bus.messageUnref, "sd_bus_message_unref");
      Bind(library, bus.flushCloseUnref, "sd_bus_flush_close_unref");
    }
  }
  return bus.complete() ? &bus : nullptr;
}

// A refusal is the service's answer; anything else means it was not reached.
bool IsRefusal(const char* name) {
  static constexpr const char* kRefusals[] = {
      "org.freedesktop.DBus.Error.AccessDenied",
      "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
      "org.freedesktop.DBus.Error.AuthFailed",
      "org.freedesktop.timedate1.AutomaticTimeSyncEnabled",
  };
  if (!name) return false;
  for (const char* refusal : kRefusals)
    if (std::strcmp(name, refusal) == 0) return true;
  return false;
}

}  // namespace

USHORT SetTimeThroughService(Instant when) {
  const SdBus* sd = LoadSdBus();
  if (!sd) return ERROR_TS_DATETIME;
  sd_bus* bus = nullptr;
  if (sd->openSystem(&bus) < 0) return ERROR_TS_DATETIME;
  sd->allowInteractive(bus, 1);
  sd->setTimeout(bus, kReplyTimeoutUs);

  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  std::int64_t usec = when * 1000;
  int r = sd->callMethod(bus, kService, kObject, kService, "SetTime", &error, &reply, "xbb", usec, 0, 1);
  USHORT rc = r >= 0 ? NO_ERROR : IsRefusal(error.name) ? ERROR_ACCESS_DENIED : ERROR_TS_DATETIME;
  sd->errorFree(&error);
  sd->messageUnref(reply);
  sd->flushCloseUnref(bus);
  return rc;
}

}  // namespace tavro::dos
