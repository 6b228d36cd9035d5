// The one desktop the PM API implies: owns the device and gives the
// platform's layers what they need of each other. Tests install a device
// (usually a HeadlessDevice) before the program's first PM call.
#pragma once

#include <memory>

#include "platform/device/device.h"

namespace tavro {

// The device in use; opened on first need (by PmLoaderCheck or
// WinInitialize), chosen by TAVRO_DEVICE unless one was installed.
device::Device* CurrentDevice();
// Tests: use this device from now on. Resets the desktop (windows, queues,
// timers, classes) so that one test process can run several programs.
void InstallDevice(std::unique_ptr<device::Device> device);

}  // namespace tavro
