#include "platform/device/x11_monitors.h"

#include <xcb/randr.h>
#include <xcb/xinerama.h>

#include <cstdlib>
#include <memory>

namespace tavro::device::x11 {

namespace {
struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace

void Monitors::watch(xcb_connection_t* c, xcb_window_t root) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
  if (!ext || !ext->present) return;
  Reply<xcb_randr_query_version_reply_t> version(
      xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
  if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5)) return;
  randr_ = true;
  randrEvent_ = ext->first_event;
  xcb_randr_select_input(c, root,
                         XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                             XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
}

bool Monitors::isChange(const xcb_generic_event_t* e) const {
  if (!randr_) return false;
  std::uint8_t type = e->response_type & 0x7F;
  return type == randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrEvent_ + XCB_RANDR_NOTIFY;
}

void Monitors::read(xcb_connection_t* c, xcb_window_t root, int screenWidth, int screenHeight) {
  monitors_.clear();
  if (randr_) readRandr(c, root);
  if (monitors_.size() < 2) {  // one monitor may stand for several heads
    std::vector<NativeRect> byRandr = std::move(monitors_);
    monitors_.clear();
    if (!readXinerama(c) || monitors_.size() <= byRandr.size()) monitors_ = std::move(byRandr);
  }
  if (monitors_.empty()) monitors_.push_back({0, 0, screenWidth, screenHeight});
}

void Monitors::readRandr(xcb_connection_t* c, xcb_window_t root) {
  Reply<xcb_randr_get_monitors_reply_t> reply(
      xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
  if (!reply) return;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& m = *it.data;
    if (m.width == 0 || m.height == 0) continue;
    NativeRect r{m.x, m.y, m.width, m.height};
    if (m.primary)
      monitors_.insert(monitors_.begin(), r);
    else
      monitors_.push_back(r);
  }
}

// Xinerama names no primary head: the first is taken.
bool Monitors::readXinerama(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xinerama_id);
  if (!ext || !ext->present) return false;
  Reply<xcb_xinerama_is_active_reply_t> active(xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), nullptr));
  if (!active || !active->state) return false;
  Reply<xcb_xinerama_query_screens_reply_t> reply(
      xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr));
  if (!reply) return false;
  const xcb_xinerama_screen_info_t* heads = xcb_xinerama_query_screens_screen_info(reply.get());
  int count = xcb_xinerama_query_screens_screen_info_length(reply.get());
  for (int i = 0; i < count; ++i)
    if (heads[i].width && heads[i].height)
      monitors_.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
  return !monitors_.empty();
}

}  // namespace tavro::device::x11
