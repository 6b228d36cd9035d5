/*
 * Connects to the X server and gathers what drawing and window handling need from it: the root
 * visual's pel layout, atoms, shared memory support, the resolution and the dots per inch. open()
 * comes first, since the other calls use the connection and screen it sets; it takes these facts
 * once and selects property events on the root. Whether a window manager runs and the work area
 * are asked for on first use and then cached. rootPropertyChanged() and readScreenSize() only mark
 * those caches stale, so the next query asks the server again. The property helpers wrap the plain
 * requests, and their writes wait for no reply.
 */
#include "platform/device/x11_connection.h"

#include <sys/socket.h>
#include <xcb/shm.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/device/x11_colormap.h"
#include "platform/res/catalogue.h"

namespace tavro::device::x11 {
namespace {

using res::Filled;
using res::Tr;

// The order must match the Atom enumerators: open() stores the atom of entry i at atoms_[i], and
// atom() looks it up by enumerator value.
constexpr std::string_view kAtomNames[] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "UTF8_STRING",
    "_NET_WM_NAME", "_NET_WM_ICON_NAME", "_NET_WM_PID", "_NET_WM_PING", "_NET_WM_ICON",
    "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_MOTIF_WM_HINTS",
    "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA", "_NET_CURRENT_DESKTOP",
    "_NET_WM_STATE_MODAL",
};
// Catches an entry added on one side only; two entries swapped still compile and would give wrong
// atoms.
static_assert(std::size(kAtomNames) == static_cast<std::size_t>(Atom::Count));

// xcb allocates replies with malloc, so they are released with free, not delete. A null reply is
// held as an empty pointer, which callers test before use.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Gives a phrase to put after "Cannot open the X display ...:". Codes without a case of their own,
// a plain connection failure among them, read as no server answering.
const char* ConnectionError(int code) {
  switch (code) {
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED: return Tr("start-up", "an extension it needs is missing");
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return Tr("start-up", "out of memory");
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED: return Tr("start-up", "a request was too long");
    case XCB_CONN_CLOSED_PARSE_ERR: return Tr("start-up", "the display name cannot be parsed");
    case XCB_CONN_CLOSED_INVALID_SCREEN: return Tr("start-up", "the display has no such screen");
    default: return Tr("start-up", "no X server answers there");
  }
}

// The layout of the root visual's pels; false when it has none the device
// can write (its depth and class say why).
bool ReadFormat(const xcb_setup_t* setup, const xcb_screen_t* screen, PixelFormat& out) {
  // Depth and bits per pel are filled in before anything can fail, because Unsupported() quotes
  // them when this returns false.
  out = {};
  out.depth = screen->root_depth;
  out.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  bool format = false;
  // Depth and storage size differ: a screen of depth 24 commonly keeps each pel in 32 bits. The
  // server lists one format per depth, and without one for the root depth the size of a pel is
  // unknown.
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == screen->root_depth) {
      out.bitsPerPixel = it.data->bits_per_pixel;
      out.scanlinePad = it.data->scanline_pad;
      format = true;
    }
  if (!format) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      // A screen may offer several visuals, even at the same depth; windows are created with the
      // root's, so only its class and masks count.
      if (v.data->visual_id != screen->root_visual) continue;
      // A DirectColor screen's channels index its colormap, which other
      // clients may have filled with anything: it is drawn in cells of the
      // default colormap, as a PseudoColor one.
      const bool masks = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR;
      out.kind = masks ? PixelFormat::Kind::Masks : PixelFormat::Kind::Palette;
      out.redMask = masks ? v.data->red_mask : 0;
      out.greenMask = masks ? v.data->green_mask : 0;
      out.blueMask = masks ? v.data->blue_mask : 0;
      return out.supported();
    }
  return false;
}

// Expects the format as ReadFormat() left it. Bits per pel is still the default of PixelFormat
// when the server listed no format for the depth.
std::string Unsupported(const char* display, const PixelFormat& f) {
  if (f.depth == 1)
    return Filled(Tr("start-up",
                     "The X display \"%s\" is monochrome (depth 1): Tavro draws in colour, on a screen of 8 bits "
                     "or more."),
                  {display});
  return Filled(Tr("start-up",
                   "The X display \"%s\" has a screen of depth %s (%s bits a pel) that Tavro cannot draw on: it "
                   "draws on true-colour screens of 15 to 32 bits and on 8-bit colormap screens."),
                {display, std::to_string(f.depth), std::to_string(f.bitsPerPixel)});
}

}  // namespace

Connection::~Connection() {
  // screen_ points into data that the connection owns, so it dies here too.
  if (c_) xcb_disconnect(c_);
}

bool Connection::open(std::string& whyNot) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    // A Wayland session has no X server of its own: XWayland is the one.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
      whyNot = Filled(Tr("start-up",
                         "No X server: DISPLAY is not set, and this Wayland session (\"%s\") runs no XWayland, "
                         "which would provide one."),
                      {wayland});
    else
      whyNot = Tr("start-up", "No X display: DISPLAY is not set.");
    return false;
  }
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(display, &screenNumber);
  // xcb_connect returns a connection object even on failure, never null, and that object must
  // still be disconnected to free it.
  if (int error = xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    whyNot = Filled(Tr("start-up", "Cannot open the X display \"%s\": %s."), {display, ConnectionError(error)});
    return false;
  }
  const xcb_setup_t* setup = xcb_get_setup(c);
  auto it = xcb_setup_roots_iterator(setup);
  // The number comes from the display name: ":0.1" gives 1, so one step leads to the second
  // screen. Running out of screens leaves it.rem at 0.
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) {
    xcb_disconnect(c);
    whyNot = Filled(Tr("start-up", "Cannot open the X display \"%s\": %s."),
                    {display, ConnectionError(XCB_CONN_CLOSED_INVALID_SCREEN)});
    return false;
  }
  PixelFormat format;
  if (!ReadFormat(setup, it.data, format)) {
    xcb_disconnect(c);
    whyNot = Unsupported(display, format);
    return false;
  }
  // Set only once nothing below can fail, so after a failed open() isOpen() stays false and the
  // destructor has nothing to close.
  c_ = c;
  // Room in the socket for a tick's updates of a large window, so that
  // writing them never waits for the server to read (a wakeup of its own).
  int sendBuffer = 1 << 20;
  // The result is ignored because this is only a speed-up: the system may grant less, and writes
  // still work.
  setsockopt(xcb_get_file_descriptor(c_), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
  screen_ = it.data;
  size_ = {screen_->width_in_pixels, screen_->height_in_pixels};

  // Every question at once, then the answers: one round trip.
  xcb_intern_atom_cookie_t cookies[std::size(kAtomNames)];
  // The 0 means create the atom if no client has named it yet, so a missing reply below stands for
  // an error and leaves XCB_ATOM_NONE.
  for (std::size_t i = 0; i < std::size(kAtomNames); ++i)
    cookies[i] = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(kAtomNames[i].size()), kAtomNames[i].data());
  // The prefetches only send their requests; the two getters after the atom loop collect the
  // answers. Calling those getters without them would cost a round trip each.
  xcb_prefetch_extension_data(c_, &xcb_shm_id);
  xcb_prefetch_maximum_request_length(c_);
  for (std::size_t i = 0; i < std::size(kAtomNames); ++i) {
    auto reply = Own(xcb_intern_atom_reply(c_, cookies[i], nullptr));
    atoms_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  // The server counts in units of four bytes: a limit of 65535 units becomes 262140 bytes.
  maxRequestBytes_ = static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4;
  if (const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c_, &xcb_shm_id); shm && shm->present) {
    hasShm_ = true;
    // Extension event numbers are assigned by the server, so a completion event is recognised by
    // this base plus XCB_SHM_COMPLETION.
    shmEvent_ = shm->first_event;
  }
  dpi_ = readDpi();
  pixels_ = PixelConverter(format);
  if (format.kind == PixelFormat::Kind::Palette)
    pixels_.setPalette(AllocateColors(c_, screen_->default_colormap, format.depth));
  // The root's properties say when a window manager comes or goes and when
  // the work area changes.
  std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // An event mask is kept per client and replaced as a whole: a later selection on the root by
  // this connection must include this bit, or the caches below go stale unnoticed.
  xcb_change_window_attributes(c_, root(), XCB_CW_EVENT_MASK, &mask);
  return true;
}

// Tries Xft.dpi, then the physical size, then falls back to 96. Values outside 24 to 960 are
// passed over at both steps. Needs c_ and screen_ set.
double Connection::readDpi() const {
  // The length is in units of four bytes, so up to 256 KiB of the database is read.
  auto cookie = xcb_get_property(c_, 0, root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
  if (auto reply = Own(xcb_get_property_reply(c_, cookie, nullptr))) {
    std::string_view db(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    for (std::size_t at = 0; at < db.size();) {
      std::size_t end = db.find('\n', at);
      std::string_view line = db.substr(at, end == std::string_view::npos ? db.npos : end - at);
      // A last line without a newline ends the loop by moving to the end of the text.
      at = end == std::string_view::npos ? db.size() : end + 1;
      if (!line.starts_with("Xft.dpi:")) continue;
      // atof needs a terminated string, which a view into the reply is not. It skips leading
      // blanks, so "Xft.dpi:" followed by a tab and 144 gives 144; text that is no number gives 0
      // and fails the range test.
      std::string value(line.substr(8));
      double dpi = std::atof(value.c_str());
      if (dpi >= 24 && dpi <= 960) return dpi;
    }
  }
  // Some servers report no physical size, and this test keeps the division from a zero. For
  // example, 1920 pels over 508 mm give 96.
  if (screen_->width_in_millimeters > 0) {
    double dpi = screen_->width_in_pixels * 25.4 / screen_->width_in_millimeters;
    if (dpi >= 24 && dpi <= 960) return dpi;
  }
  return 96;
}

bool Connection::windowManagerRunning() {
  if (wmKnown_ < 0) {
    // The manager announces itself with a window id in this property. The answer, yes or no, is
    // kept until rootPropertyChanged() sets wmKnown_ back to -1.
    std::vector<std::uint32_t> check = cardinals(root(), atom(Atom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 1);
    wmKnown_ = check.size() == 1 && check[0] != 0;
  }
  return wmKnown_ == 1;
}

Rect Connection::workArea() {
  if (!workAreaKnown_) {
    Size s = screenSize();
    workArea_ = {0, 0, s.cx, s.cy};
    // Four values (x, y, width, height) for each desktop, read for up to 64 desktops.
    std::vector<std::uint32_t> area = cardinals(root(), atom(Atom::NetWorkarea), XCB_ATOM_CARDINAL, 4 * 64);
    std::vector<std::uint32_t> current = cardinals(root(), atom(Atom::NetCurrentDesktop), XCB_ATOM_CARDINAL, 1);
    std::size_t desk = current.size() == 1 ? current[0] : 0;
    // Desktop 2 needs 12 values; when the manager publishes only one area of 4, that first one is
    // used.
    if (area.size() < 4 * (desk + 1)) desk = 0;
    // Asking for a running manager keeps an area left behind on the root by one that has gone from
    // being used.
    if (area.size() >= 4 && windowManagerRunning()) {
      int x = static_cast<int>(area[4 * desk]), y = static_cast<int>(area[4 * desk + 1]);
      int w = static_cast<int>(area[4 * desk + 2]), h = static_cast<int>(area[4 * desk + 3]);
      // Turns top-down rows into y-up coordinates: on a screen 1080 high, y 30 and height 1010
      // give a bottom of 40 and a top of 1050.
      Rect r{x, s.cy - (y + h), x + w, s.cy - y};
      r = r.intersect(workArea_);
      // An area wholly off the screen is ignored, leaving the whole screen as the answer.
      if (!r.empty()) workArea_ = r;
    }
    workAreaKnown_ = true;
  }
  return workArea_;
}

void Connection::readScreenSize() {
  if (auto geometry = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, root()), nullptr)))
    size_ = {geometry->width, geometry->height};
  // Dropped even if the size could not be read: the cached area was clipped to, and flipped by,
  // the old screen height.
  workAreaKnown_ = false;
}

void Connection::rootPropertyChanged(xcb_atom_t property) {
  // The work area depends on whether a manager runs, so both caches go together.
  if (property == atom(Atom::NetSupportingWmCheck)) wmKnown_ = -1, workAreaKnown_ = false;
  if (property == atom(Atom::NetWorkarea) || property == atom(Atom::NetCurrentDesktop)) workAreaKnown_ = false;
}

// count is in items of format bits, not bytes: three 32-bit values are passed as 3, not 12. The
// old value is replaced whole.
void Connection::setProperty(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, int format,
                             const void* data, std::size_t count) const {
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, type, static_cast<std::uint8_t>(format),
                      static_cast<std::uint32_t>(count), data);
}

void Connection::setCardinals(xcb_window_t w, xcb_atom_t property, std::span<const std::uint32_t> values) const {
  setProperty(w, property, XCB_ATOM_CARDINAL, 32, values.data(), values.size());
}

// An empty span leaves the property in place with no values, which clears an earlier list of
// states.
void Connection::setAtoms(xcb_window_t w, xcb_atom_t property, std::span<const xcb_atom_t> values) const {
  setProperty(w, property, XCB_ATOM_ATOM, 32, values.data(), values.size());
}

std::vector<std::uint32_t> Connection::cardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                                 std::uint32_t maxCount) const {
  std::vector<std::uint32_t> out;
  auto cookie = xcb_get_property(c_, 0, w, property, type, 0, maxCount);
  auto reply = Own(xcb_get_property_reply(c_, cookie, nullptr));
  // A missing property comes back as a reply of type none, not as a null reply, so the type check
  // covers it as well.
  if (!reply || reply->format != 32 || reply->type != type) return out;
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // For this call the length is in bytes, hence the division by 4.
  out.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
  return out;
}

// The event's window field names the window concerned, while the event itself is delivered to the
// root.
void Connection::sendToRoot(xcb_window_t about, xcb_atom_t type, std::array<std::uint32_t, 5> data) const {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = about;
  e.type = type;
  std::memcpy(e.data.data32, data.data(), sizeof e.data.data32);
  // The mask picks the receivers: a window manager selects substructure redirection on the root.
  // The request may sit in xcb's buffer until the connection is next flushed.
  xcb_send_event(c_, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
}

}  // namespace tavro::device::x11
