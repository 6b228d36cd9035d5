// The monitors of an X screen: RandR 1.5's list, or Xinerama's heads where
// RandR lists a single monitor for a wider screen (a nested server of
// several heads, an old driver). The primary monitor comes first.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "platform/device/x11_image.h"

namespace tavro::device::x11 {

class Monitors {
 public:
  // Asks for the events that tell of a change of monitors (RandR's screen,
  // CRTC and output notifications), where the server has RandR.
  void watch(xcb_connection_t* c, xcb_window_t root);
  // Whether this event tells of such a change.
  bool isChange(const xcb_generic_event_t* e) const;
  // Reads the monitors anew; a screen of this size when none are known.
  void read(xcb_connection_t* c, xcb_window_t root, int screenWidth, int screenHeight);

  // Native rectangles, the primary first; never empty after read().
  const std::vector<NativeRect>& all() const { return monitors_; }
  const NativeRect& primary() const { return monitors_.front(); }

 private:
  void readRandr(xcb_connection_t* c, xcb_window_t root);
  bool readXinerama(xcb_connection_t* c);

  std::vector<NativeRect> monitors_{NativeRect{}};
  bool randr_ = false;
  std::uint8_t randrEvent_ = 0;
};

}  // namespace tavro::device::x11
