// The two requests of each extension are spoken here directly (xcbext),
// not through the extensions' client libraries: a clock runs all day, and
// those would add their pages to every process for four requests.
#include "platform/device/x11_monitors.h"

#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavro::device::x11 {

namespace {
xcb_extension_t kRandr = {"RANDR", 0};
xcb_extension_t kXinerama = {"XINERAMA", 0};

// RandR 1.5 and Xinerama 1.1 as the protocol defines them.
enum : std::uint8_t {
  kRandrQueryVersion = 0, kRandrSelectInput = 4, kRandrGetMonitors = 42,
  kXineramaIsActive = 4, kXineramaQueryScreens = 5,
};
enum : std::uint8_t { kRandrScreenChangeNotify = 0, kRandrNotify = 1 };
enum : std::uint16_t { kRandrScreenChangeMask = 1, kRandrCrtcChangeMask = 2, kRandrOutputChangeMask = 4 };
constexpr std::size_t kReplyHeader = 32;  // every reply's fixed part
constexpr std::size_t kMonitorInfo = 24;  // a monitor of GetMonitors, before its outputs
constexpr std::size_t kScreenInfo = 8;    // a head of QueryScreens

struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};
using Reply = std::unique_ptr<std::uint8_t, FreeReply>;

std::uint16_t U16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
std::int16_t S16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }
std::uint32_t U32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Sends a request of the extension: `body` is the whole request, its first
// four bytes (opcodes, length) filled in by xcb. Returns the sequence.
unsigned Send(xcb_connection_t* c, xcb_extension_t* ext, std::uint8_t opcode, void* body, std::size_t size,
              bool isVoid) {
  iovec parts[3];  // xcb uses the two before the request
  parts[2].iov_base = body;
  parts[2].iov_len = size;
  xcb_protocol_request_t request{1, ext, opcode, isVoid ? std::uint8_t{1} : std::uint8_t{0}};
  return xcb_send_request(c, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &request);
}

// The reply with at least its fixed part, or null.
Reply Ask(xcb_connection_t* c, xcb_extension_t* ext, std::uint8_t opcode, void* body, std::size_t size) {
  unsigned sequence = Send(c, ext, opcode, body, size, false);
  xcb_generic_error_t* error = nullptr;
  Reply reply(static_cast<std::uint8_t*>(xcb_wait_for_reply(c, sequence, &error)));
  std::free(error);
  return reply;
}

std::size_t ReplySize(const std::uint8_t* reply) { return kReplyHeader + 4 * static_cast<std::size_t>(U32(reply + 4)); }
}  // namespace

void Monitors::watch(xcb_connection_t* c, xcb_window_t root) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &kRandr);
  if (!ext || !ext->present) return;
  std::uint32_t version[3] = {0, 1, 5};  // header, major, minor
  Reply reply = Ask(c, &kRandr, kRandrQueryVersion, version, sizeof version);
  if (!reply) return;
  std::uint32_t major = U32(reply.get() + 8), minor = U32(reply.get() + 12);
  if (major < 1 || (major == 1 && minor < 5)) return;
  randr_ = true;
  randrEvent_ = ext->first_event;
  struct {
    std::uint32_t header;
    std::uint32_t window;
    std::uint16_t enable;
    std::uint16_t pad;
  } select{0, root, kRandrScreenChangeMask | kRandrCrtcChangeMask | kRandrOutputChangeMask, 0};
  Send(c, &kRandr, kRandrSelectInput, &select, sizeof select, true);
}

bool Monitors::isChange(const xcb_generic_event_t* e) const {
  if (!randr_) return false;
  std::uint8_t type = e->response_type & 0x7F;
  return type == randrEvent_ + kRandrScreenChangeNotify || type == randrEvent_ + kRandrNotify;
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
  struct {
    std::uint32_t header;
    std::uint32_t window;
    std::uint8_t active;
    std::uint8_t pad[3];
  } ask{0, root, 1, {}};
  Reply reply = Ask(c, &kRandr, kRandrGetMonitors, &ask, sizeof ask);
  if (!reply) return;
  const std::uint8_t* r = reply.get();
  std::size_t size = ReplySize(r), at = kReplyHeader;
  for (std::uint32_t i = 0, count = U32(r + 12); i < count && at + kMonitorInfo <= size; ++i) {
    const std::uint8_t* m = r + at;
    bool primary = m[4] != 0;
    NativeRect rect{S16(m + 8), S16(m + 10), U16(m + 12), U16(m + 14)};
    at += kMonitorInfo + 4 * static_cast<std::size_t>(U16(m + 6));
    if (rect.width == 0 || rect.height == 0) continue;
    if (primary)
      monitors_.insert(monitors_.begin(), rect);
    else
      monitors_.push_back(rect);
  }
}

// Xinerama names no primary head: the first is taken.
bool Monitors::readXinerama(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &kXinerama);
  if (!ext || !ext->present) return false;
  std::uint32_t header = 0;
  Reply active = Ask(c, &kXinerama, kXineramaIsActive, &header, sizeof header);
  if (!active || U32(active.get() + 8) == 0) return false;
  Reply reply = Ask(c, &kXinerama, kXineramaQueryScreens, &header, sizeof header);
  if (!reply) return false;
  const std::uint8_t* r = reply.get();
  std::size_t size = ReplySize(r);
  std::uint32_t count = U32(r + 8);
  for (std::uint32_t i = 0; i < count && kReplyHeader + (i + 1) * kScreenInfo <= size; ++i) {
    const std::uint8_t* s = r + kReplyHeader + i * kScreenInfo;
    NativeRect rect{S16(s), S16(s + 2), U16(s + 4), U16(s + 6)};
    if (rect.width && rect.height) monitors_.push_back(rect);
  }
  return !monitors_.empty();
}

}  // namespace tavro::device::x11
