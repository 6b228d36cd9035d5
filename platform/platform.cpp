// The desktop's device: chosen by TAVRO_DEVICE (or installed by a test),
// created on first use and opened on first need.
#include "platform/platform.h"

#include <cstdlib>
#include <string>

#include "platform/dos/clock.h"
#include "platform/shell/switch_list.h"
#include "platform/test_support.h"
#include "platform/win/desktop.h"
#include "platform/win/device_open.h"
#include "platform/win/signals.h"

namespace tavro {

namespace {
struct DeviceSlot {
  std::unique_ptr<device::Device> device;
  bool opened = false;
  // Remembers that the default was attempted, so a failed creation is not repeated on each
  // CurrentDevice call.
  bool triedDefault = false;
};
// A function-local static is built on first call, so it is ready even for callers running during
// static initialisation.
DeviceSlot& Slot() {
  static DeviceSlot slot;
  return slot;
}
}  // namespace

device::Device* CurrentDevice() {
  DeviceSlot& slot = Slot();
  if (!slot.device && !slot.triedDefault) {
    slot.triedDefault = true;
    slot.device = device::CreateDevice("");
  }
  return slot.device.get();
}

bool OpenCurrentDevice(std::string& whyNot) {
  DeviceSlot& slot = Slot();
  device::Device* dev = CurrentDevice();
  if (!dev) {
    const char* name = std::getenv("TAVRO_DEVICE");
    whyNot = std::string("TAVRO_DEVICE=") + (name ? name : "") + " names no known device (use x11 or headless)";
    return false;
  }
  if (slot.opened) return true;
  // A failure leaves opened false, so the next call tries again; after a success open is not
  // called twice.
  if (!dev->open(whyNot)) return false;
  slot.opened = true;
  return true;
}

void InstallDevice(std::unique_ptr<device::Device> device) {
  // The resets run while the slot still owns the old device, which the move assignment below
  // destroys.
  win::ForgetSignalDevice();
  win::ResetDesktop();
  testing::ClearLifecycle();
  testing::ClearFailures();
  dos::ResetClockForTesting();
  shell::TaskList().clear();
  DeviceSlot& slot = Slot();
  slot.device = std::move(device);
  slot.opened = false;
  // Installing null clears the flag, so the next CurrentDevice call creates the default device
  // again.
  slot.triedDefault = slot.device != nullptr;
}

}  // namespace tavro
