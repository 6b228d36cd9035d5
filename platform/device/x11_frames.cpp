#include "platform/device/x11_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tavro::device::x11 {

namespace {
constexpr std::size_t kMaxDepth = 8;  // managers nest a frame or two; a loop would be a server's fault
}

void Frames::watch(xcb_connection_t* c, bool on) {
  const std::uint32_t mask = on ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : XCB_EVENT_MASK_NO_EVENT;
  // A frame already gone answers with an error, which the event loop drops.
  for (xcb_window_t w : windows_) xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
}

void Frames::reparented(xcb_connection_t* c, xcb_window_t parent, xcb_window_t root) {
  watch(c, false);
  windows_.clear();
  // Once a reparent: a round trip a level.
  for (xcb_window_t w = parent; w && w != root && windows_.size() < kMaxDepth;) {
    windows_.push_back(w);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree) break;
    w = tree->parent;
    std::free(tree);
  }
  watch(c, true);
}

bool Frames::holds(xcb_window_t w) const { return std::find(windows_.begin(), windows_.end(), w) != windows_.end(); }

}  // namespace tavro::device::x11
