// A top-level window's native window: created when the window is a child of
// the desktop with pels to show, kept in step with its rectangle, visibility
// and title, released when it leaves the desktop or is destroyed.
#pragma once

#include "platform/win/window.h"

namespace tavro::win {

// Brings the native side in line with the window. A new or resized backing
// image is blank or shifted, so the window is then invalidated whole.
void SyncNative(Window& w);
void ReleaseNative(Window& w);

}  // namespace tavro::win
