// The real device: SDL2 native windows on the user's desktop.
#pragma once

#include <memory>

#include "platform/device/device.h"

namespace tavro::device {

std::unique_ptr<Device> CreateSdlDevice();

}  // namespace tavro::device
