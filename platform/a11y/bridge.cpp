/*
 * Follows the desktop's accessibility switch on the session bus and, while it is on, keeps the
 * program registered on the accessibility bus. A switch that turns on leads through an address
 * request, connectAccessibility(), a ping and embed() to onEmbedded(), which sets embedded_ and so
 * lets emit() send. An address in the environment skips straight to connecting. service() pumps
 * both buses; callbacks run inside it, so a close they ask for is only flagged and done once the
 * pumping ends.
 */
#include "platform/a11y/bridge.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace tavro::a11y {

namespace {

constexpr const char* kBusService = "org.a11y.Bus";
constexpr const char* kBusObject = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible";
constexpr std::uint64_t kCallTimeoutUs = 25'000'000;

// A session bus to ask: named, or at its usual place.
bool SessionBusLikely() {
  // An address that is set but empty counts as not set.
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0;
}

// Reads IsEnabled and ScreenReaderEnabled out of an a{sv}; either turns
// the bridge on. Returns whether the message named one of them.
bool ReadSwitch(const SdBusLibrary* sd, sd_bus_message* m, bool& on) {
  bool named = false;
  if (sd->enter(m, 'a', "{sv}") <= 0) return false;
  while (sd->enter(m, 'e', "sv") > 0) {
    const char* name = nullptr;
    int value = 0;
    if (sd->read(m, "s", &name) >= 0 && (!std::strcmp(name, "IsEnabled") || !std::strcmp(name, "ScreenReaderEnabled"))) {
      if (sd->read(m, "v", "b", &value) >= 0) {
        // The first known name clears what the caller passed in, so the result joins only the
        // values in this message: false then true gives true. With neither name present, the
        // caller's value stays.
        if (!named) on = false;
        named = true;
        on = on || value;
      }
    } else {
      // The value has to be consumed even when it is of no interest: sd-bus refuses to leave a
      // container that still has unread content.
      sd->skip(m, "v");
    }
    sd->exit(m);
  }
  sd->exit(m);
  return named;
}

}  // namespace

// The buses' callbacks, with access to the bridge's insides.
struct BridgeCallbacks {
  static int onSwitchReply(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto& b = *static_cast<Bridge*>(userdata);
    if (b.sd_->error(m)) {  // no accessibility bus on this session
      b.closeSession();
      return 0;
    }
    bool on = false;
    ReadSwitch(b.sd_, m, on);
    b.switchIs(on);
    return 0;
  }
  static int onSwitchChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto& b = *static_cast<Bridge*>(userdata);
    const char* iface = nullptr;
    if (b.sd_->read(m, "s", &iface) < 0 || std::strcmp(iface, kStatus) != 0) return 0;
    // Starts from the present state, which a signal about other properties leaves alone.
    bool on = b.on_;
    if (ReadSwitch(b.sd_, m, on)) b.switchIs(on);
    return 0;
  }
  static int onAddress(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto& b = *static_cast<Bridge*>(userdata);
    const char* address = nullptr;
    // The switch may have gone off while the address was on its way, hence the second look at on_.
    if (!b.sd_->error(m) && b.sd_->read(m, "s", &address) >= 0 && address && *address && b.on_)
      b.connectAccessibility(address);
    return 0;
  }
  static int onHello(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto& b = *static_cast<Bridge*>(userdata);
    if (b.sd_->error(m)) return b.closeAccessibility(), 0;
    b.embed();
    return 0;
  }
  static int onEmbedded(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto& b = *static_cast<Bridge*>(userdata);
    const char* name = nullptr;
    const char* path = nullptr;
    if (b.sd_->error(m) || b.sd_->read(m, "(so)", &name, &path) < 0) return b.closeAccessibility(), 0;
    // Copied into strings, since what sd-bus reads out belongs to the message and goes with it.
    b.desktopName_ = name;
    b.desktopPath_ = path;
    b.embedded_ = true;
    // What the registry now lists, so that its going is told.
    b.shownTops_.clear();
    // Windows shown before the registration had no event of their own. Without this list,
    // topLevelChanged() would take their going for old news and send nothing.
    for (const win::AccessibleRef& top : win::AccessibleChildren({HWND_DESKTOP})) b.shownTops_.push_back(top.hwnd);
    return 0;
  }
};

Bridge& TheBridge() {
  static Bridge bridge;
  return bridge;
}

void Bridge::start() {
  // Either bus being open means the bridge already runs, so a second call changes nothing.
  if (session_ || a11y_) return;
  device::Device* dev = CurrentDevice();
  // The headless device has no screen a reader could look at.
  if (!dev || dev->name() != "x11") return;
  const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
  bool haveDirect = direct && *direct;
  // Tested before the library is loaded, so a session with no bus doesn't load it.
  if (!haveDirect && !SessionBusLikely()) return;
  if (!(sd_ = LoadSdBus())) return;
  if (haveDirect) {
    // No session bus is opened on this path, so no switch is followed and the bridge counts as on
    // until stop().
    on_ = true;
    connectAccessibility(direct);
    return;
  }
  if (sd_->openUser(&session_) < 0) {
    session_ = nullptr;
    return;
  }
  // Subscribed before the switch is asked for, so a change between the question and its answer is
  // not missed.
  sd_->addMatchAsync(session_, nullptr,
                     "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                     "path='/org/a11y/bus',arg0='org.a11y.Status'",
                     BridgeCallbacks::onSwitchChanged, nullptr, this);
  askSwitch();
  watch();
}

// Asked without starting the bus's service: a session without one stays so.
void Bridge::askSwitch() {
  sd_bus_message* m = nullptr;
  if (sd_->newCall(session_, &m, kBusService, kBusObject, "org.freedesktop.DBus.Properties", "GetAll") < 0) return;
  sd_->setAutoStart(m, 0);
  sd_->append(m, "s", kStatus);
  sd_->callAsync(session_, nullptr, m, BridgeCallbacks::onSwitchReply, this, kCallTimeoutUs);
  // Drops only this function's reference; the pending call holds its own.
  sd_->unref(m);
}

void Bridge::switchIs(bool on) {
  // The reply and a signal may both report the same state; only a real change asks for the address
  // or closes the bus.
  if (on == on_) return;
  on_ = on;
  if (!on) {
    closeAccessibility();
    return;
  }
  sd_bus_message* m = nullptr;
  if (sd_->newCall(session_, &m, kBusService, kBusObject, "org.a11y.Bus", "GetAddress") < 0) return;
  sd_->setAutoStart(m, 0);
  sd_->callAsync(session_, nullptr, m, BridgeCallbacks::onAddress, this, kCallTimeoutUs);
  sd_->unref(m);
}

void Bridge::connectAccessibility(const std::string& address) {
  if (a11y_) return;
  if (sd_->create(&a11y_) < 0) return void(a11y_ = nullptr);
  // The handlers are added before any message is processed, so a reader's first call finds them. A
  // failure part way goes to closeAccessibility(), which releases just what was set up.
  if (sd_->setAddress(a11y_, address.c_str()) < 0 || sd_->setBusClient(a11y_, 1) < 0 || sd_->start(a11y_) < 0 ||
      sd_->addFallback(a11y_, &objects_, kObjectPrefix, HandleObjectCall, this) < 0 ||
      sd_->addObject(a11y_, &cache_, "/org/a11y/atspi/cache", HandleCacheCall, this) < 0) {
    closeAccessibility();
    return;
  }
  // Any answer comes after the bus's own greeting: then the program's
  // name on the bus is known without waiting for it.
  sd_bus_message* m = nullptr;
  if (sd_->newCall(a11y_, &m, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping") <
      0)
    return closeAccessibility();
  sd_->callAsync(a11y_, nullptr, m, BridgeCallbacks::onHello, this, kCallTimeoutUs);
  sd_->unref(m);
  watch();
}

void Bridge::embed() {
  const char* unique = nullptr;
  // sd-bus has this name only after the greeting, so embed() runs from the ping's reply and not
  // straight after connecting.
  if (sd_->uniqueName(a11y_, &unique) < 0 || !unique) return closeAccessibility();
  uniqueName_ = unique;
  sd_bus_message* m = nullptr;
  // This hands the registry the program's bus name and root object; events stay off until
  // onEmbedded() has the answer.
  if (sd_->newCall(a11y_, &m, kRegistry, kRootPath, "org.a11y.atspi.Socket", "Embed") < 0) return;
  sd_->append(m, "(so)", unique, kRootPath);
  sd_->callAsync(a11y_, nullptr, m, BridgeCallbacks::onEmbedded, this, kCallTimeoutUs);
  sd_->unref(m);
}

void Bridge::closeAccessibility() {
  // Cleared at once even if the bus itself must wait, so emit() sends nothing in the meantime.
  embedded_ = false;
  shownTops_.clear();
  focus_ = active_ = {};
  // A bus is not let go inside its own callbacks: service() does it after.
  if (processing_) return void(closeAccessibilityLater_ = true);
  closeAccessibilityLater_ = false;
  // The slots go before the bus they are registered on, and each pointer takes the result of its
  // release, so a repeated call finds nothing left to free.
  if (objects_) objects_ = sd_->slotUnref(objects_);
  if (cache_) cache_ = sd_->slotUnref(cache_);
  if (a11y_) a11y_ = sd_->flushCloseUnref(a11y_);
  if (device::Device* dev = CurrentDevice()) dev->watchDescriptor(-1, 0, device::Watch::AccessibilityBus);
}

void Bridge::closeSession() {
  if (processing_) return void(closeSessionLater_ = true);
  closeSessionLater_ = false;
  if (session_) session_ = sd_->flushCloseUnref(session_);
  if (device::Device* dev = CurrentDevice()) dev->watchDescriptor(-1, 0, device::Watch::SessionBus);
}

void Bridge::stop() {
  if (!sd_) return;
  closeAccessibility();
  closeSession();
  // Left on, a later start() would see switchIs(true) as no change and never ask for the address.
  on_ = false;
}

// The buses' descriptors, with what each is waiting for now.
void Bridge::watch() {
  device::Device* dev = CurrentDevice();
  if (!dev) return;
  // The events wanted vary with what is queued, for instance writing while output is pending, so
  // this is called again after sending and after processing.
  if (session_) dev->watchDescriptor(sd_->getFd(session_), static_cast<short>(sd_->getEvents(session_)),
                                     device::Watch::SessionBus);
  if (a11y_)
    dev->watchDescriptor(sd_->getFd(a11y_), static_cast<short>(sd_->getEvents(a11y_)),
                         device::Watch::AccessibilityBus);
}

void Bridge::service() {
  // An action or callback may run a loop that comes back here; sd-bus does not allow processing a
  // bus from within its own processing.
  if (!sd_ || processing_ || (!session_ && !a11y_)) return;
  processing_ = true;
  auto drain = [&](sd_bus* bus) {
    int r;
    // A positive result means some work was done and more may wait, zero that nothing is left,
    // negative that the connection failed.
    while ((r = sd_->process(bus, nullptr)) > 0) {
    }
    return r >= 0;  // false: the bus went away
  };
  if (session_ && !drain(session_)) closeSessionLater_ = true;
  if (a11y_ && !closeAccessibilityLater_ && !drain(a11y_)) closeAccessibilityLater_ = true;
  // Must be reset before the closes below, or they would only set their flags again.
  processing_ = false;
  if (closeAccessibilityLater_) closeAccessibility();
  if (closeSessionLater_) closeSession();
  std::vector<std::function<void()>> actions;
  // Taken out first, because an action may queue another or re-enter service(); the vector being
  // walked then stays untouched, and new actions wait for the next call.
  actions.swap(later_);
  for (auto& a : actions) a();
  watch();
}

void Bridge::emit(const win::AccessibleRef& ref, const char* iface, const char* member, const char* detail, int d1,
                  int d2, const win::AccessibleRef* child, const char* text) {
  if (!embedded_) return;
  std::string path = PathOf(ref);
  sd_bus_message* m = nullptr;
  if (sd_->newSignal(a11y_, &m, path.c_str(), iface, member) < 0) return;
  // Every event has the same shape: a detail string, two integers, a variant and a property
  // dictionary. The variant holds a child reference if there is one, else the text, else the
  // integer 0.
  sd_->append(m, "sii", detail, d1, d2);
  if (child) {
    std::string childPath = PathOf(*child);
    sd_->append(m, "v", "(so)", uniqueName_.c_str(), childPath.c_str());
  } else if (text) {
    sd_->append(m, "v", "s", text);
  } else {
    sd_->append(m, "v", "i", 0);
  }
  // The 0 is the number of entries: the dictionary is sent empty but can't be left out of the
  // signature.
  sd_->append(m, "a{sv}", 0);
  sd_->send(a11y_, m, nullptr);
  sd_->unref(m);
  watch();
}

// The first integer carries the new value, so "focused" with 1 means gained and with 0 lost.
void Bridge::stateChanged(const win::AccessibleRef& ref, const char* state, bool on) {
  emit(ref, "org.a11y.atspi.Event.Object", "StateChanged", state, on ? 1 : 0, 0);
}

}  // namespace tavro::a11y
