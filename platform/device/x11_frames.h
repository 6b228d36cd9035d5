// The windows a reparenting window manager puts round a client: its frame
// (and a frame's own frames). The manager moves those, not the client, and
// need not tell the client (after a change of screen, say); watching their
// structure is how the device sees every such move.
#pragma once

#include <xcb/xcb.h>

#include <vector>

namespace tavro::device::x11 {

class Frames {
 public:
  // The client now lies in `parent`: the windows from there up to the root
  // are watched from now on, the ones before no longer.
  void reparented(xcb_connection_t* c, xcb_window_t parent, xcb_window_t root);
  // Whether a configure of this window moves the client on the screen.
  bool holds(xcb_window_t w) const;
  // The client lies in a frame: its position in a real configure is in the
  // frame, not on the root.
  bool any() const { return !windows_.empty(); }

 private:
  void watch(xcb_connection_t* c, bool on);
  std::vector<xcb_window_t> windows_;  // innermost first, the root excluded
};

}  // namespace tavro::device::x11
