/*
 * Calls the time-date service over sd-bus, whose functions are looked up at run time and shared by
 * all connections. Each request method hands Call a lambda that sends the message; Call then
 * processes the bus inside a message-pumping wait until OnReply has filled the Pending on its
 * stack, and returns the reply from there. open() has to succeed first: without a connection Call
 * returns a reply that is not ok and has an empty error name.
 */
#include "platform/dos/timedate_bus.h"

#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include "platform/win/modal_wait.h"

namespace tavro::dos {

namespace {

constexpr const char* kLibrary = "libsystemd.so.0";
constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kObject = "/org/freedesktop/timedate1";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Long enough for the user to answer the password prompt.
constexpr std::uint64_t kReplyTimeoutUs = 120'000'000;

// The sd-bus calls used, looked up once.
struct SdBus {
  // decltype takes only the type from the header, so these functions need not be resolved at link
  // time.
  decltype(&sd_bus_open_system) openSystem = nullptr;
  decltype(&sd_bus_set_allow_interactive_authorization) allowInteractive = nullptr;
  decltype(&sd_bus_set_method_call_timeout) setTimeout = nullptr;
  decltype(&sd_bus_call_method_async) callAsync = nullptr;
  decltype(&sd_bus_get_fd) getFd = nullptr;
  decltype(&sd_bus_get_events) getEvents = nullptr;
  decltype(&sd_bus_process) process = nullptr;
  decltype(&sd_bus_flush) flush = nullptr;
  decltype(&sd_bus_message_get_error) messageError = nullptr;
  decltype(&sd_bus_message_read) messageRead = nullptr;
  decltype(&sd_bus_slot_unref) slotUnref = nullptr;
  decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;

  // All or nothing: one missing symbol counts as no library, so callers need not test each
  // pointer.
  bool complete() const {
    return openSystem && allowInteractive && setTimeout && callAsync && getFd && getEvents && process && flush &&
           messageError && messageRead && slotUnref && flushCloseUnref;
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
    // Set before the attempt, so a failed dlopen is not tried again and later calls get null at
    // once.
    loaded = true;
    // Kept loaded: a second setting should not pay for it again.
    if (void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL)) {
      Bind(library, bus.openSystem, "sd_bus_open_system");
      Bind(library, bus.allowInteractive, "sd_bus_set_allow_interactive_authorization");
      Bind(library, bus.setTimeout, "sd_bus_set_method_call_timeout");
      Bind(library, bus.callAsync, "sd_bus_call_method_async");
      Bind(library, bus.getFd, "sd_bus_get_fd");
      Bind(library, bus.getEvents, "sd_bus_get_events");
      Bind(library, bus.process, "sd_bus_process");
      Bind(library, bus.flush, "sd_bus_flush");
      Bind(library, bus.messageError, "sd_bus_message_get_error");
      Bind(library, bus.messageRead, "sd_bus_message_read");
      Bind(library, bus.slotUnref, "sd_bus_slot_unref");
      Bind(library, bus.flushCloseUnref, "sd_bus_flush_close_unref");
    }
  }
  return bus.complete() ? &bus : nullptr;
}

// One call in flight: filled in by the reply's handler.
struct Pending {
  const SdBus* sd;
  bool readsBool;
  bool done = false;
  BusReply reply;
};

int OnReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto& p = *static_cast<Pending*>(userdata);
  p.done = true;
  if (const sd_bus_error* e = p.sd->messageError(m)) {
    // Copied, because the error's strings belong to the message and go away with it.
    p.reply.error = e->name ? e->name : "";
    p.reply.message = e->message ? e->message : "";
    return 0;
  }
  p.reply.ok = true;
  if (p.readsBool) {
    int value = 0;
    // Properties.Get wraps its result in a variant. sd-bus stores a boolean as an int, so reading
    // straight into a bool would write past it.
    p.reply.ok = p.sd->messageRead(m, "v", "b", &value) >= 0;
    p.reply.value = value != 0;
  }
  return 0;
}

// Sends a call already made by `send` and waits for its reply.
template <typename Send>
BusReply Call(sd_bus* bus, bool readsBool, Send send) {
  const SdBus* sd = LoadSdBus();
  Pending pending{sd, readsBool, false, {}};
  sd_bus_slot* slot = nullptr;
  // Nothing was sent: the slot is still null and the reply has its defaults. Testing bus first
  // also keeps send from running with a null sd.
  if (!bus || send(sd, &slot, &pending) < 0) return pending.reply;
  sd->flush(bus);
  bool answered = win::WaitWithMessagesFlowing([&](int& fd, short& events) {
    int r;
    // Drains what sd-bus has queued: a message already read from the socket would not make fd
    // readable again, and the wait could miss it.
    while ((r = sd->process(bus, nullptr)) > 0 && !pending.done) {
    }
    // A connection that broke ends the call unanswered.
    if (pending.done || r < 0) return true;
    fd = sd->getFd(bus);
    events = static_cast<short>(sd->getEvents(bus));
    return false;
  });
  // Has to come before the return, since a late OnReply would write into pending after its frame
  // is gone.
  sd->slotUnref(slot);  // a call still in flight is forgotten
  if (!answered) {
    pending.reply = {};
    pending.reply.abandoned = true;
  }
  return pending.reply;
}

}  // namespace

TimedateBus::~TimedateBus() {
  if (bus_) LoadSdBus()->flushCloseUnref(bus_);
}

bool TimedateBus::open() {
  const SdBus* sd = LoadSdBus();
  if (!sd || sd->openSystem(&bus_) < 0) return bus_ = nullptr, false;
  sd->allowInteractive(bus_, 1);
  sd->setTimeout(bus_, kReplyTimeoutUs);
  return true;
}

BusReply TimedateBus::getBool(const char* property) {
  return Call(bus_, true, [&](const SdBus* sd, sd_bus_slot** slot, void* pending) {
    return sd->callAsync(bus_, slot, kService, kObject, kProperties, "Get", OnReply, pending, "ss", kService,
                         property);
  });
}

BusReply TimedateBus::setNtp(bool on) {
  return Call(bus_, false, [&](const SdBus* sd, sd_bus_slot** slot, void* pending) {
    return sd->callAsync(bus_, slot, kService, kObject, kService, "SetNTP", OnReply, pending, "bb", on ? 1 : 0, 1);
  });
}

BusReply TimedateBus::setTime(std::int64_t usec, bool relative) {
  return Call(bus_, false, [&](const SdBus* sd, sd_bus_slot** slot, void* pending) {
    // The "x" reads a 64-bit argument, which usec already is; -2'000'000 with relative set asks
    // for two seconds back.
    return sd->callAsync(bus_, slot, kService, kObject, kService, "SetTime", OnReply, pending, "xbb", usec,
                         relative ? 1 : 0, 1);
  });
}

}  // namespace tavro::dos
