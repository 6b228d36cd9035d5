// Pointer and key events while a frame follows the pointer.
#pragma once

#include "platform/device/device.h"
#include "platform/win/input.h"

namespace tavro::win {

void TrackerPointer(FrameTracker& t, const device::Event& e);
void TrackerKey(FrameTracker& t, const device::Event& e);

}  // namespace tavro::win
