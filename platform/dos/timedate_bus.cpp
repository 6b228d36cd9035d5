/*
 * Turns each request to the time-date service into an asynchronous D-Bus call that looks
 * synchronous to its caller. A request method hands its send step to a shared routine, which pumps
 * the bus until the reply handler fills a record on the stack. open() must succeed first; without
 * a connection a request returns a reply that is not ok and has an empty error name.
 */
#include "platform/dos/timedate_bus.h"

#include "platform/base/sd_bus_library.h"
#include "platform/win/modal_wait.h"

namespace tavro::dos {

namespace {

// Serves as both the bus name and the interface name.
constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kObject = "/org/freedesktop/timedate1";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Long enough for the user to answer the password prompt.
constexpr std::uint64_t kReplyTimeoutUs = 120'000'000;

// One call in flight: filled in by the reply's handler.
struct Pending {
  const SdBusLibrary* sd;
  bool readsBool;
  bool done = false;
  BusReply reply;
};

int OnReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto& p = *static_cast<Pending*>(userdata);
  p.done = true;
  if (const sd_bus_error* e = p.sd->error(m)) {
    p.reply.error = e->name ? e->name : "";
    p.reply.message = e->message ? e->message : "";
    return 0;
  }
  p.reply.ok = true;
  if (p.readsBool) {
    int value = 0;
    // The property comes wrapped in a variant, and sd-bus stores a boolean as an int, so the
    // target cannot be a bool.
    p.reply.ok = p.sd->read(m, "v", "b", &value) >= 0;
    p.reply.value = value != 0;
  }
  return 0;
}

// Sends a call already made by `send` and waits for its reply.
template <typename Send>
BusReply Call(sd_bus* bus, bool readsBool, Send send) {
  const SdBusLibrary* sd = LoadSdBus();
  Pending pending{sd, readsBool, false, {}};
  sd_bus_slot* slot = nullptr;
  if (!bus || send(sd, &slot, &pending) < 0) return pending.reply;
  sd->flush(bus);
  bool answered = win::WaitWithMessagesFlowing([&](int& fd, short& events) {
    int r;
    // Drains what has already arrived before waiting on the descriptor, since messages sd-bus has
    // buffered would not wake a poll.
    while ((r = sd->process(bus, nullptr)) > 0 && !pending.done) {
    }
    // A connection that broke ends the call unanswered.
    if (pending.done || r < 0) return true;
    fd = sd->getFd(bus);
    events = static_cast<short>(sd->getEvents(bus));
    return false;
  });
  // Must come before the return: the slot's handler holds a pointer to the local `pending`.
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
  const SdBusLibrary* sd = LoadSdBus();
  // A null bus_ keeps the destructor from closing a connection that never opened.
  if (!sd || sd->openSystem(&bus_) < 0) return bus_ = nullptr, false;
  sd->allowInteractive(bus_, 1);
  sd->setTimeout(bus_, kReplyTimeoutUs);
  return true;
}

BusReply TimedateBus::getBool(const char* property) {
  return Call(bus_, true, [&](const SdBusLibrary* sd, sd_bus_slot** slot, void* pending) {
    return sd->callMethodAsync(bus_, slot, kService, kObject, kProperties, "Get", OnReply, pending, "ss", kService,
                         property);
  });
}

BusReply TimedateBus::setNtp(bool on) {
  return Call(bus_, false, [&](const SdBusLibrary* sd, sd_bus_slot** slot, void* pending) {
    return sd->callMethodAsync(bus_, slot, kService, kObject, kService, "SetNTP", OnReply, pending, "bb", on ? 1 : 0, 1);
  });
}

BusReply TimedateBus::setTime(std::int64_t usec, bool relative) {
  return Call(bus_, false, [&](const SdBusLibrary* sd, sd_bus_slot** slot, void* pending) {
    // For example, usec 5000000 with relative true moves the clock five seconds forward; a
    // negative value moves it back.
    return sd->callMethodAsync(bus_, slot, kService, kObject, kService, "SetTime", OnReply, pending, "xbb", usec,
                         relative ? 1 : 0, 1);
  });
}

}  // namespace tavro::dos
