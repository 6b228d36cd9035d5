#include "platform/device/x11_device.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/device/backing_image.h"
#include "platform/device/x11_window.h"

namespace tavro::device {

std::unique_ptr<Device> CreateX11Device() { return std::make_unique<X11Device>(); }

namespace {
constexpr std::uint32_t kNormalEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
    XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
// A pulldown never has the focus, so it hears no keys.
constexpr std::uint32_t kPopupEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                       XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                       XCB_EVENT_MASK_POINTER_MOTION;
constexpr std::size_t kMaxRequestedMoves = 32;
constexpr std::uint16_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
}  // namespace

X11Device::X11Device() = default;

X11Device::~X11Device() {
  windows_.clear();  // their images detach from the server
  for (xcb_generic_event_t* e : queued_) std::free(e);
  if (open_) xcb_flush(xcb());
}

bool X11Device::open(std::string& whyNot) {
  if (open_) return true;
  if (!x_.open(whyNot)) return false;
  monitors_.watch(xcb(), x_.root());
  readMonitors();
  pelsPerMetre_ = static_cast<int>(std::lround(x_.dpi() / 0.0254));
  gc_ = xcb_generate_id(xcb());
  std::uint32_t noExposures = 0;
  xcb_create_gc(xcb(), gc_, x_.root(), XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  const char* trace = std::getenv("TAVRO_TRACE");
  tracePresents_ = trace && *trace && std::strcmp(trace, "0") != 0;
  open_ = true;
  return true;
}

std::uint64_t X11Device::nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000 + static_cast<std::uint64_t>(ts.tv_nsec);
}

void X11Device::beep() {
  if (open_) xcb_bell(xcb(), 0);  // the server's bell at the user's own volume
}

// --- coordinates: the only place PM's y-up desktop meets the native one ---

// The desktop's origin is the primary monitor's lower-left corner.

x11::NativeRect X11Device::nativeRect(const Rect& r) const {
  const x11::NativeRect& p = monitors_.primary();
  return {p.x + r.xLeft, p.y + p.height - r.yTop, r.width(), r.height()};
}

Rect X11Device::desktopRect(int x, int y, int width, int height) const {
  const x11::NativeRect& p = monitors_.primary();
  int top = p.y + p.height - y;
  return {x - p.x, top - height, x - p.x + width, top};
}

Point X11Device::desktopPoint(int rootX, int rootY) const {
  const x11::NativeRect& p = monitors_.primary();
  return {rootX - p.x, p.y + p.height - 1 - rootY};
}

void X11Device::readMonitors() {
  Size whole = x_.screenSize();
  monitors_.read(xcb(), x_.root(), whole.cx, whole.cy);
  screen_ = {monitors_.primary().width, monitors_.primary().height};
}

std::vector<Rect> X11Device::monitors() const {
  std::vector<Rect> out;
  for (const x11::NativeRect& m : monitors_.all()) out.push_back(desktopRect(m.x, m.y, m.width, m.height));
  return out;
}

// --- windows ---

X11Device::Window* X11Device::find(NativeId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

NativeId X11Device::createWindow(const WindowSpec& spec) {
  if (!open_) return 0;
  auto w = std::make_unique<Window>(x_);
  w->xid = xcb_generate_id(xcb());
  w->kind = spec.kind;
  w->owner = find(spec.owner) ? spec.owner : 0;
  w->minSize = spec.minSize;
  w->rect = ClampWindowRect(spec.rect);
  w->inTaskbar = spec.kind == WindowKind::Normal;
  x11::NativeRect n = nativeRect(w->rect);
  bool popup = spec.kind == WindowKind::Popup;
  // No background: exposure is served from the image, never cleared first.
  // North-west bit gravity keeps the content in place when the window grows.
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, popup ? 1u : 0u,
                                  popup ? kPopupEvents : kNormalEvents};
  xcb_create_window(xcb(), x_.depth(), w->xid, x_.root(), static_cast<std::int16_t>(n.x),
                    static_cast<std::int16_t>(n.y), static_cast<std::uint16_t>(std::max(1, n.width)),
                    static_cast<std::uint16_t>(std::max(1, n.height)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x_.visual(),
                    XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  setConventions(*w, spec);
  NativeId id = w->xid;
  Window& added = *w;
  windows_[id] = std::move(w);
  added.visible = spec.visible;
  applyMapped(added);
  return id;
}

void X11Device::destroyWindow(NativeId id) {
  Window* w = find(id);
  if (!w) return;
  if (capture_ == id) capturePointer(id, false);
  if (focus_ == id) focus_ = 0;
  xcb_destroy_window(xcb(), w->xid);
  windows_.erase(id);
  // Events already read for it die with it.
  std::erase_if(queued_, [id](xcb_generic_event_t* e) {
    auto type = e->response_type & 0x7F;
    bool forIt = type == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(e)->window == id;
    if (forIt) std::free(e);
    return forIt;
  });
}

void X11Device::configure(Window& w) {
  if (w.rect.empty()) return;  // stays as it was, unmapped
  x11::NativeRect n = nativeRect(w.rect);
  const std::uint32_t values[] = {static_cast<std::uint32_t>(n.x), static_cast<std::uint32_t>(n.y),
                                  static_cast<std::uint32_t>(n.width), static_cast<std::uint32_t>(n.height)};
  xcb_configure_window(xcb(), w.xid,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  if (w.requested.size() == kMaxRequestedMoves) w.requested.pop_front();
  w.requested.push_back(w.rect);
}

void X11Device::setWindowRect(NativeId id, const Rect& desktopRect) {
  Window* w = find(id);
  if (!w) return;
  Rect r = ClampWindowRect(desktopRect);
  if (r == w->rect) return;
  w->rect = r;
  if (w->image.allocated()) w->image.resize({r.width(), r.height()});
  // An iconified window keeps its place on the screen for when it comes
  // back; meanwhile only its image (the live icon) follows.
  if (!w->iconic) configure(*w);
  applyMapped(*w);
}

void X11Device::showWindow(NativeId id, bool visible) {
  if (Window* w = find(id)) {
    w->visible = visible;
    applyMapped(*w);
  }
}

void X11Device::applyMapped(Window& w) {
  bool map = w.visible && !w.rect.empty();
  if (map == w.mapRequested) return;
  w.mapRequested = map;
  bool managed = w.kind != WindowKind::Popup && x_.windowManagerRunning();
  if (map) {
    if (w.kind != WindowKind::Popup) {
      setNormalHints(w);
      setWmHints(w, w.iconic);
    }
    // Mapped on top: a pulldown shown again must not come up behind its frame.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(xcb(), w.xid, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_map_window(xcb(), w.xid);
    w.wantFocus = w.kind != WindowKind::Popup && !managed;
  } else {
    if (capture_ == w.xid) capturePointer(capture_, false);
    xcb_unmap_window(xcb(), w.xid);
    if (managed) {
      // Withdrawing an iconified window: the manager is told by a synthetic
      // unmap on the root (ICCCM 4.1.4).
      xcb_unmap_notify_event_t e{};
      e.response_type = XCB_UNMAP_NOTIFY;
      e.event = x_.root();
      e.window = w.xid;
      xcb_send_event(xcb(), 0, x_.root(),
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&e));
    }
    w.wantFocus = false;
  }
}

void X11Device::raiseWindow(NativeId id) {
  Window* w = find(id);
  if (!w || !w->mapRequested || w->iconic) return;
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(xcb(), w->xid, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  if (w->kind != WindowKind::Popup && !x_.windowManagerRunning()) {
    w->wantFocus = true;
    takeFocus(*w);
  }
}

// A window manager focuses the windows it maps and the ones clicked; on a
// bare X server (a virtual one for tests, a kiosk) the device does it.
void X11Device::takeFocus(Window& w) {
  if (!w.wantFocus || !w.viewable) return;
  w.wantFocus = false;
  xcb_set_input_focus(xcb(), XCB_INPUT_FOCUS_POINTER_ROOT, w.xid, XCB_CURRENT_TIME);
}

void X11Device::setTitle(NativeId id, std::string_view utf8) {
  if (Window* w = find(id)) setNames(*w, utf8);
}

// A mapped window under a manager asks it (EWMH _NET_WM_STATE message); an
// unmapped one, or one on a bare server, carries the state as a property.
void X11Device::sendState(Window& w, bool add, xcb_atom_t a, xcb_atom_t b) {
  if (w.mapRequested && x_.windowManagerRunning()) {
    if (a == x_.atom(x11::Atom::NetWmStateMaximizedVert)) w.expectMaximized = add ? 1 : 0;
    x_.sendToRoot(w.xid, x_.atom(x11::Atom::NetWmState), {add ? 1u : 0u, a, b, 1, 0});
    return;
  }
  std::vector<xcb_atom_t> atoms;
  if (!w.inTaskbar) atoms.push_back(x_.atom(x11::Atom::NetWmStateSkipTaskbar));
  if (w.modal) atoms.push_back(x_.atom(x11::Atom::NetWmStateModal));
  if (w.maximized) {
    atoms.push_back(x_.atom(x11::Atom::NetWmStateMaximizedVert));
    atoms.push_back(x_.atom(x11::Atom::NetWmStateMaximizedHorz));
  }
  x_.setAtoms(w.xid, x_.atom(x11::Atom::NetWmState), atoms);
}

void X11Device::setTaskbarVisible(NativeId id, bool visible) {
  Window* w = find(id);
  if (!w || w->inTaskbar == visible) return;
  w->inTaskbar = visible;
  sendState(*w, !visible, x_.atom(x11::Atom::NetWmStateSkipTaskbar));
}

void X11Device::setWindowState(NativeId id, WindowState state) {
  Window* w = find(id);
  if (!w || w->kind == WindowKind::Popup) return;
  bool managed = x_.windowManagerRunning();
  bool maximized = state == WindowState::Maximized;
  if (maximized != w->maximized) {
    w->maximized = maximized;
    sendState(*w, maximized, x_.atom(x11::Atom::NetWmStateMaximizedVert),
              x_.atom(x11::Atom::NetWmStateMaximizedHorz));
  }
  // Without a manager the platform's own icon window is the minimized frame.
  if (!managed) return;
  if (state == WindowState::Minimized && !w->iconic) {
    w->iconic = true;
    w->expectWmState = 3;  // IconicState
    if (w->mapRequested)
      x_.sendToRoot(w->xid, x_.atom(x11::Atom::WmChangeState), {3, 0, 0, 0, 0});
    else
      setWmHints(*w, true);
    // The live icon follows with the first present at icon size.
  } else if (state != WindowState::Minimized && w->iconic) {
    w->iconic = false;
    w->expectWmState = 1;  // NormalState
    setWmHints(*w, false);
    configure(*w);  // where it is to come back
    if (w->mapRequested) xcb_map_window(xcb(), w->xid);  // mapping an icon restores it (ICCCM 4.1.4)
    if (!w->icon.empty())
      x_.setCardinals(w->xid, x_.atom(x11::Atom::NetWmIcon), w->icon);
  }
}

void X11Device::setIcon(NativeId id, std::span<const PixelBuffer> images) {
  Window* w = find(id);
  if (!w) return;
  w->icon.clear();
  for (const PixelBuffer& b : images) {
    if (!b.valid()) continue;
    w->icon.push_back(static_cast<std::uint32_t>(b.width));
    w->icon.push_back(static_cast<std::uint32_t>(b.height));
    for (int y = b.height - 1; y >= 0; --y)  // the property runs top row first
      w->icon.insert(w->icon.end(), b.row(y), b.row(y) + b.width);
  }
  if (!w->iconic) x_.setCardinals(w->xid, x_.atom(x11::Atom::NetWmIcon), w->icon);
}

// The connection gives it with the whole screen's lower-left corner as
// the origin.
Rect X11Device::workArea() {
  if (!open_) return Device::workArea();
  Rect r = x_.workArea();
  return desktopRect(r.xLeft, x_.screenSize().cy - r.yTop, r.width(), r.height());
}

// --- the backing image and presenting it ---

// The image is made when first needed at the window's size then: a window
// placed several times before it shows allocates once.
void X11Device::ensureImage(Window& w) {
  if (!w.image.allocated() && !w.rect.empty()) w.image.resize({w.rect.width(), w.rect.height()});
}

void X11Device::waitForServer(Window& w) {
  if (!w.image.serverReading()) return;
  xcb_flush(xcb());
  while (w.image.serverReading()) {
    xcb_generic_event_t* e = xcb_wait_for_event(xcb());
    if (!e) {  // the connection is gone: nobody reads the image any more
      w.image.resize({0, 0});
      ensureImage(w);
      return;
    }
    if ((e->response_type & 0x7F) == x_.shmEvent() + XCB_SHM_COMPLETION) {
      const auto& done = *reinterpret_cast<xcb_shm_completion_event_t*>(e);
      for (auto& [id, other] : windows_) other->image.completed(done);
      std::free(e);
    } else {
      queued_.push_back(e);
    }
  }
}

PixelBuffer X11Device::backing(NativeId id) {
  Window* w = find(id);
  if (!w) return {};
  ensureImage(*w);
  waitForServer(*w);
  return w->image.buffer();
}

void X11Device::present(NativeId id, const Rect& damage) {
  if (Window* w = find(id)) presentRects(*w, std::span<const Rect>(&damage, 1));
}

void X11Device::present(NativeId id, std::span<const Rect> damage) {
  if (Window* w = find(id)) presentRects(*w, damage);
}

// Image rows and native rectangles both run top-down from the window's top
// left, so a PM rectangle only needs its rows counted from the top.
void X11Device::presentRects(Window& w, std::span<const Rect> damage) {
  if (!w.image.allocated()) return;
  if (w.iconic) {
    setLiveIcon(w);
    return;
  }
  if (!w.mapRequested) return;
  Rect bounds{0, 0, w.image.size().cx, w.image.size().cy};
  rects_.clear();
  for (const Rect& d : damage) {
    Rect r = d.intersect(bounds);
    if (!r.empty()) rects_.push_back({r.xLeft, bounds.yTop - r.yTop, r.width(), r.height()});
  }
  presentNative(w, rects_);
}

void X11Device::presentNative(Window& w, std::vector<x11::NativeRect>& rects) {
  if (rects.empty()) return;
  long before = w.image.pelsSent();
  w.image.put(w.xid, gc_, rects);
  // What each present costs the server, beside the message trace: the
  // figures compare.sh sets against the pels a tick changed.
  if (tracePresents_)
    std::fprintf(stderr, "present 0x%x: %zu rectangles, %ld pels\n", static_cast<unsigned>(w.xid), rects.size(),
                 w.image.pelsSent() - before);
}

void X11Device::presentAll(Window& w) {
  Size s = w.image.size();
  rects_.assign(1, {0, 0, s.cx, s.cy});
  presentNative(w, rects_);
}

void X11Device::capturePointer(NativeId id, bool capture) {
  Window* w = find(id);
  if (!w) return;
  if (capture) {
    // owner_events false: every pointer event comes to this window, in its
    // coordinates, wherever the pointer is.
    xcb_discard_reply(xcb(), xcb_grab_pointer(xcb(), 0, w->xid, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                              XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME)
                                 .sequence);
    capture_ = id;
  } else if (capture_ == id) {
    xcb_ungrab_pointer(xcb(), XCB_CURRENT_TIME);
    capture_ = 0;
  }
  xcb_flush(xcb());
}

}  // namespace tavro::device
