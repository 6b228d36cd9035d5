// SIGTERM, SIGHUP and SIGINT: the desktop ending the program. The handler
// only wakes the device's event wait; the queue then turns the request into
// WM_SAVEAPPLICATION and WM_CLOSE, outside the handler.
#pragma once

#include "platform/device/device.h"

namespace tavro::win {

void InstallSignalHandlers(device::Device* device);
// The device is going away: a signal from now on finds nothing to wake.
void ForgetSignalDevice();

}  // namespace tavro::win
