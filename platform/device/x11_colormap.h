// The colours of a screen whose pels are colormap cells (8-bit PseudoColor,
// StaticColor, GrayScale; DirectColor too, whose map need not be a ramp):
// the sixteen colours the desktop's programs draw in, taken as shared
// read-only cells of the default colormap, so that the clock's colours
// change nothing for other clients and flash nothing.
#pragma once

#include <xcb/xcb.h>

#include <vector>

#include "platform/device/pixel_format.h"

namespace tavro::device::x11 {

// Never fails: a colour the colormap has no room for is the nearest cell
// it already has. One round trip, two when the colormap is full.
std::vector<PaletteCell> AllocateColors(xcb_connection_t* c, xcb_colormap_t colormap, int depth);

}  // namespace tavro::device::x11
