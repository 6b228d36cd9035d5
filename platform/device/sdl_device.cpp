#include "platform/device/sdl_device.h"

namespace tavro::device {

std::unique_ptr<Device> CreateSdlDevice() { return nullptr; }

}  // namespace tavro::device
