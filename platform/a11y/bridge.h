// The bridge's state: the session bus (to learn where the accessibility bus
// is and to follow the desktop's switch), the accessibility bus once the
// switch is on, and the registry's answer that made the program one of the
// desktop's applications. Every call is asynchronous: a bus that does not
// answer leaves the program as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/a11y/a11y.h"
#include "platform/base/sd_bus_library.h"
#include "platform/device/device.h"
#include "platform/win/accessible.h"

namespace tavro::a11y {

class Bridge {
 public:
  void start();
  void stop();
  void service();
  void notify(HWND hwnd, Change change, int detail);

  // For the object handlers (accessible_object.cpp).
  const SdBusLibrary* sd() const { return sd_; }
  sd_bus* accessibilityBus() const { return a11y_; }
  const std::string& uniqueName() const { return uniqueName_; }
  const std::string& desktopName() const { return desktopName_; }
  const std::string& desktopPath() const { return desktopPath_; }
  // Run after the current bus messages are answered: an action may run a
  // dialog's loop, which serves the bus again.
  void later(std::function<void()> action) { later_.push_back(std::move(action)); }

  // Set by the registry's Id property.
  int applicationId = 0;

 private:
  friend struct BridgeCallbacks;
  void askSwitch();
  void switchIs(bool on);
  void connectAccessibility(const std::string& address);
  void embed();
  void closeAccessibility();
  void closeSession();
  void watch();
  void emit(const win::AccessibleRef& ref, const char* iface, const char* member, const char* detail, int d1,
            int d2, const win::AccessibleRef* child = nullptr, const char* text = nullptr);
  void stateChanged(const win::AccessibleRef& ref, const char* state, bool on);
  void focusMoves(const win::AccessibleRef& to);
  void activeMoves(const win::AccessibleRef& to);
  void topLevelChanged(HWND hwnd, bool shown);

  const SdBusLibrary* sd_ = nullptr;
  sd_bus* session_ = nullptr;
  sd_bus* a11y_ = nullptr;
  sd_bus_slot* objects_ = nullptr;
  sd_bus_slot* cache_ = nullptr;
  bool on_ = false;          // the desktop's switch
  bool embedded_ = false;    // the registry knows the program
  bool processing_ = false;  // inside sd_bus_process: no re-entry
  bool closeAccessibilityLater_ = false, closeSessionLater_ = false;
  std::string uniqueName_, desktopName_, desktopPath_;
  std::vector<std::function<void()>> later_;
  win::AccessibleRef focus_, active_;
  std::vector<HWND> shownTops_;
};

Bridge& TheBridge();

// Answers a method call on one of the program's objects (accessible_object.cpp).
int HandleObjectCall(sd_bus_message* m, void* bridge, sd_bus_error* error);
// The cache a reader may ask for first: the bridge keeps none, so readers
// ask each object (accessible_object.cpp).
int HandleCacheCall(sd_bus_message* m, void* bridge, sd_bus_error* error);

// Window text as a reader hears it: UTF-8 from the process's code page,
// the mnemonic marker dropped; and the mnemonic as a key binding ("<Alt>s").
// The one place that knows what code page window text is in.
std::string AccessibleName(std::string_view windowText);
std::string MnemonicBinding(std::string_view windowText);

// Object paths of the program's accessibles, and back.
std::string PathOf(const win::AccessibleRef& ref);
bool RefOfPath(const char* path, win::AccessibleRef& ref);
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";

}  // namespace tavro::a11y
