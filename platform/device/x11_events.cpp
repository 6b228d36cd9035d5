// The x11 device's side of the wait: one poll on the X connection (the
// termination pipe, a watched descriptor, the clock watch) until an event
// or the deadline, and X events turned into the platform's.
#include <poll.h>
#include <time.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/device/x11_window.h"

namespace tavro::device {

namespace {

Event Make(EventKind kind, NativeId window = 0) {
  Event e;
  e.kind = kind;
  e.window = window;
  return e;
}

std::uint8_t TypeOf(const xcb_generic_event_t* e) { return e->response_type & 0x7F; }
bool Synthetic(const xcb_generic_event_t* e) { return (e->response_type & 0x80) != 0; }

// X numbers the middle button 2 and the right one 3; wheel steps are
// buttons 4 to 7 and are not buttons to the platform.
int ButtonFromX(std::uint8_t button) {
  switch (button) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
  }
}

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// How long a socket found empty is taken to stay so when the thread only
// looks without sleeping: events that arrive meanwhile wait at most this
// long, and every sleep looks at the socket itself.
constexpr std::int64_t kSocketQuietNs = 2000000;

// Sleeps until one of the descriptors is readable or the deadline passes
// (UINT64_MAX: none). Nanosecond timing, so that it wakes once, at the
// deadline, not a moment before it. False when it did not wait at all.
bool Sleep(pollfd* fds, nfds_t count, std::uint64_t deadlineNs) {
  if (deadlineNs == UINT64_MAX) return ppoll(fds, count, nullptr, nullptr) >= 0;
  std::int64_t left = static_cast<std::int64_t>(deadlineNs) - MonotonicNs();
  if (left <= 0) return false;
  timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
  return ppoll(fds, count, &timeout, nullptr) >= 0;
}

}  // namespace

xcb_generic_event_t* X11Device::nextEvent() {
  if (!queued_.empty()) {
    xcb_generic_event_t* e = queued_.front();
    queued_.pop_front();
    return e;
  }
  if (xcb_generic_event_t* e = xcb_poll_for_queued_event(xcb())) return e;
  // A clock's tick looks for events several times within a moment of the
  // wait that found none; reading the socket each time would find nothing.
  std::int64_t now = MonotonicNs();
  if (socketEmpty_ && now - socketEmptyNs_ < kSocketQuietNs) return nullptr;
  xcb_generic_event_t* e = xcb_poll_for_event(xcb());
  socketEmpty_ = !e;
  socketEmptyNs_ = now;
  return e;
}

bool X11Device::waitEventNs(Event& out, std::uint64_t deadlineNs) {
  for (;;) {
    if (terminate_.take()) {
      out = Make(EventKind::Terminate);
      out.timeMs = nowMs();
      return true;
    }
    if (!news_.empty()) {
      out = news_.front();
      news_.pop_front();
      out.timeMs = nowMs();
      return true;
    }
    if (open_) {
      while (xcb_generic_event_t* e = nextEvent()) {
        bool got = translate(e, out);
        std::free(e);
        if (got) {
          out.timeMs = nowMs();
          return true;
        }
      }
      if (x_.broken()) {  // the server went away: the desktop is ending
        out = Make(EventKind::Terminate);
        out.timeMs = nowMs();
        open_ = false;
        return true;
      }
    } else if (deadlineNs == UINT64_MAX) {  // nothing can ever arrive
      out = Make(EventKind::Terminate);
      out.timeMs = nowMs();
      return true;
    }
    if (nowNs() >= deadlineNs) return false;
    pollfd fds[2 + WatchedDescriptors::kCount + ClockWatch::kDescriptors];
    nfds_t count = 0;
    if (open_) {
      xcb_flush(xcb());
      // Writing may have read what the server sent meanwhile.
      if (xcb_generic_event_t* e = xcb_poll_for_queued_event(xcb())) {
        queued_.push_back(e);
        continue;
      }
      fds[count++] = {x_.fd(), POLLIN, 0};
    }
    if (terminate_.fd() >= 0) fds[count++] = {terminate_.fd(), POLLIN, 0};
    nfds_t watched = count;
    count += watched_.appendTo(fds + count);
    int clockFds = clockWatch_.addTo(fds + count);
    if (Sleep(fds, count + clockFds, deadlineNs) && open_) {
      socketEmpty_ = fds[0].revents == 0;
      socketEmptyNs_ = MonotonicNs();
    }
    if (clockWatch_.takeChange(fds + count, clockFds)) {
      out = Make(EventKind::ClockChanged);
      out.timeMs = nowMs();
      return true;
    }
    if (AnyReady(fds + watched, count - watched)) {
      out = Make(EventKind::Descriptor);
      out.timeMs = nowMs();
      return true;
    }
  }
}

bool X11Device::translate(const xcb_generic_event_t* e, Event& out) {
  switch (TypeOf(e)) {
    case 0:  // an error: a request about a window already gone, say
      return false;
    case XCB_EXPOSE: {
      const auto& x = *reinterpret_cast<const xcb_expose_event_t*>(e);
      Window* w = findX(x.window);
      if (!w || !w->image.allocated()) return false;
      // Served from the image; the platform never hears of it.
      rects_.assign(1, {x.x, x.y, x.width, x.height});
      Size s = w->image.size();
      auto& r = rects_[0];
      r.width = std::min(r.width, s.cx - r.x);
      r.height = std::min(r.height, s.cy - r.y);
      if (r.width > 0 && r.height > 0) presentNative(*w, rects_);
      return false;
    }
    case XCB_CONFIGURE_NOTIFY:
      return translateConfigure(*reinterpret_cast<const xcb_configure_notify_event_t*>(e), out);
    case XCB_REPARENT_NOTIFY: {
      const auto& r = *reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
      Window* w = findX(r.window);
      if (!w || r.event != r.window) return false;
      w->frames.reparented(xcb(), r.parent, x_.root());
      // A frame that moved before the watch on it took hold told nothing:
      // where the server has the window now, asked after the watch.
      return frameMoved(*w, out);
    }
    case XCB_MAP_NOTIFY:
      if (Window* w = findX(reinterpret_cast<const xcb_map_notify_event_t*>(e)->window)) {
        w->viewable = true;
        takeFocus(*w);
      }
      return false;
    case XCB_UNMAP_NOTIFY:
      if (Window* w = findX(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window)) {
        w->viewable = false;
        if (capture_ == w->xid) capture_ = 0;  // an unmapped window loses its grab
      }
      return false;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      return translateKey(*reinterpret_cast<const xcb_key_press_event_t*>(e), TypeOf(e) == XCB_KEY_PRESS, out);
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      return translatePointer(e, out);
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
      return translateFocus(*reinterpret_cast<const xcb_focus_in_event_t*>(e), TypeOf(e) == XCB_FOCUS_IN, out);
    case XCB_CLIENT_MESSAGE:
      return translateClientMessage(*reinterpret_cast<const xcb_client_message_event_t*>(e), out);
    case XCB_PROPERTY_NOTIFY:
      return translateProperty(*reinterpret_cast<const xcb_property_notify_event_t*>(e), out);
    case XCB_MAPPING_NOTIFY: {
      auto request = reinterpret_cast<const xcb_mapping_notify_event_t*>(e)->request;
      if (request != XCB_MAPPING_POINTER && keyboard_.loaded()) keyboard_.load(xcb());
      return false;
    }
    default:
      if (monitors_.isChange(e)) return monitorsChanged(out);
      if (x_.hasShm() && TypeOf(e) == x_.shmEvent() + XCB_SHM_COMPLETION) {
        const auto& done = *reinterpret_cast<const xcb_shm_completion_event_t*>(e);
        for (auto& [id, w] : windows_) w->image.completed(done);
      }
      return false;
  }
}

// Under a reparenting window manager a real ConfigureNotify gives the
// position in the manager's frame; a synthetic one (ICCCM 4.1.5) and one
// on the root give it on the root. The root position is what the platform
// needs, so a real one in a frame is asked of the server. A synthetic one
// may come from any client: it reports a position only, and the size stays
// what the server last said, never less than a pel.
bool X11Device::translateConfigure(const xcb_configure_notify_event_t& e, Event& out) {
  if (e.event != e.window) return false;
  Window* w = findX(e.window);
  if (!w) {
    Window* framed = framedBy(e.window);
    return framed && frameMoved(*framed, out);
  }
  if (w->rect.empty() || w->iconic) return false;  // a stand-in, or the manager's business
  const bool synthetic = Synthetic(reinterpret_cast<const xcb_generic_event_t*>(&e));
  const int width = synthetic || e.width < 1 ? w->rect.width() : e.width;
  const int height = synthetic || e.height < 1 ? w->rect.height() : e.height;
  int x = e.x, y = e.y;
  if (!synthetic && w->frames.any()) {
    auto cookie = xcb_translate_coordinates(xcb(), w->xid, x_.root(), 0, 0);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(xcb(), cookie, nullptr);
    if (!reply) return false;
    x = reply->dst_x, y = reply->dst_y;
    std::free(reply);
  }
  return placeSeen(*w, desktopRect(x, y, width, height), out);
}

X11Device::Window* X11Device::framedBy(xcb_window_t frame) {
  for (auto& [id, w] : windows_)
    if (w->frames.holds(frame)) return w.get();
  return nullptr;
}

// The manager moved its frame, and the client with it, perhaps without a
// word to the client (a screen grown smaller): where the server now has it.
// Its size is asked too: a manager that maximizes moves the frame just
// before it resizes the client, and the platform is to hear of one change,
// not of the half-done one between.
bool X11Device::frameMoved(Window& w, Event& out) {
  if (w.rect.empty() || w.iconic) return false;
  auto place = xcb_translate_coordinates(xcb(), w.xid, x_.root(), 0, 0);
  auto size = xcb_get_geometry(xcb(), w.xid);
  xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(xcb(), place, nullptr);
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(xcb(), size, nullptr);
  bool known = at && geometry && geometry->width > 0 && geometry->height > 0;
  Rect r = known ? desktopRect(at->dst_x, at->dst_y, geometry->width, geometry->height) : Rect{};
  std::free(at);
  std::free(geometry);
  // What the server sent before its answers has been read with them: a
  // configure of the window or of a frame among it is as new as this
  // answer or newer, and speaks when its turn comes.
  while (xcb_generic_event_t* e = xcb_poll_for_queued_event(xcb())) queued_.push_back(e);
  for (const xcb_generic_event_t* e : queued_)
    if (TypeOf(e) == XCB_CONFIGURE_NOTIFY) {
      xcb_window_t about = reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window;
      if (about == w.xid || w.frames.holds(about)) return false;
    }
  return known && placeSeen(w, r, out);
}

// The window is at `r` on the screen. Our own moves come back as echoes and
// are no news while more of them are on their way; the last one is, when a
// move of the manager's came between and the platform was told of that.
bool X11Device::placeSeen(Window& w, Rect r, Event& out) {
  for (auto it = w.requested.begin(); it != w.requested.end(); ++it)
    if (*it == r) {  // our own move coming back, and the ones before it
      w.requested.erase(w.requested.begin(), it + 1);
      if (!w.requested.empty() || r == w.rect) return false;
      break;
    }
  if (r == w.rect) return false;
  w.rectBeforeMove = w.rect;
  w.rect = r;
  if (w.image.allocated()) w.image.resize({r.width(), r.height()});
  out = Make(EventKind::Moved, w.xid);
  out.rect = r;
  return true;
}

// X repeats a held key as a release and a press with the same time stamp;
// the release is no release to the platform, the press a repeat.
bool X11Device::isAutoRepeat(const xcb_key_release_event_t& release) {
  if (queued_.empty()) {
    xcb_flush(xcb());
    if (xcb_generic_event_t* next = xcb_poll_for_event(xcb())) queued_.push_back(next);
  }
  if (queued_.empty() || TypeOf(queued_.front()) != XCB_KEY_PRESS) return false;
  const auto& press = *reinterpret_cast<const xcb_key_press_event_t*>(queued_.front());
  return press.detail == release.detail && press.time == release.time;
}

// Whether the pointer moved since the program last saw it, unseen: another
// client had it grabbed meanwhile (a window manager's Alt+drag). Key events
// carry where the pointer is.
bool X11Device::pointerMovedUnseen(const xcb_key_press_event_t& e) {
  bool moved = pointerKnown_ && e.same_screen && (e.root_x != pointerRoot_.x || e.root_y != pointerRoot_.y);
  if (e.same_screen) pointerRoot_ = {e.root_x, e.root_y}, pointerKnown_ = true;
  return moved;
}

bool X11Device::translateKey(const xcb_key_press_event_t& e, bool press, Event& out) {
  Window* w = findX(e.event);
  if (!w) return false;
  if (pointerMovedUnseen(e)) {
    // Said first; the key itself comes next.
    auto* again = static_cast<xcb_generic_event_t*>(std::malloc(sizeof(xcb_generic_event_t)));
    if (again) {
      std::memcpy(again, &e, sizeof e);
      queued_.push_front(again);
    }
    out = Make(EventKind::Interrupted, w->xid);
    return true;
  }
  if (!keyboard_.loaded()) keyboard_.load(xcb());  // on the first key: a clock may never see one
  bool repeat = false;
  if (!press && isAutoRepeat(e)) {
    repeatCode_ = e.detail;
    return false;
  }
  if (press && repeatCode_ == e.detail) repeat = true;
  repeatCode_ = 0;
  x11::KeyMeaning meaning = keyboard_.translate(e.detail, e.state);
  if (meaning.key == Key::None) return false;
  out = Make(press ? EventKind::KeyDown : EventKind::KeyUp, w->xid);
  out.key = meaning.key;
  out.ch = meaning.ch;
  out.latin = meaning.latin;
  out.mods = keyboard_.modifiers(e.state);
  out.repeat = repeat;
  return true;
}

// Motion and button events share their layout.
bool X11Device::translatePointer(const xcb_generic_event_t* generic, Event& out) {
  const auto& e = *reinterpret_cast<const xcb_button_press_event_t*>(generic);
  Window* w = findX(e.event);
  if (!w) return false;
  if (e.same_screen) pointerRoot_ = {e.root_x, e.root_y}, pointerKnown_ = true;
  EventKind kind = TypeOf(generic) == XCB_MOTION_NOTIFY ? EventKind::PointerMove
                   : TypeOf(generic) == XCB_BUTTON_PRESS ? EventKind::ButtonDown
                                                         : EventKind::ButtonUp;
  int button = 0;
  if (kind != EventKind::PointerMove && !(button = ButtonFromX(e.detail))) return false;
  if (kind == EventKind::ButtonDown && w->kind != WindowKind::Popup && focus_ != w->xid &&
      !x_.windowManagerRunning()) {
    w->wantFocus = true;  // click to focus, as a window manager would
    takeFocus(*w);
  }
  out = Make(kind, w->xid);
  out.button = button;
  out.mods = keyboard_.modifiers(e.state);
  out.pos = {e.event_x, w->rect.height() - 1 - e.event_y};
  out.desktopPos = desktopPoint(e.root_x, e.root_y);
  return true;
}

bool X11Device::translateFocus(const xcb_focus_in_event_t& e, bool in, Event& out) {
  // Grabs move the focus for a moment (a menu, the manager's move): no
  // change of focus, but whatever came before did not end where it began.
  // The pointer and inferiors are not the window.
  if (e.mode == XCB_NOTIFY_MODE_GRAB || e.mode == XCB_NOTIFY_MODE_UNGRAB) {
    Window* w = findX(e.event);
    if (!w || w->kind == WindowKind::Popup) return false;
    out = Make(EventKind::Interrupted, w->xid);
    return true;
  }
  if (e.detail == XCB_NOTIFY_DETAIL_INFERIOR || e.detail == XCB_NOTIFY_DETAIL_POINTER ||
      e.detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || e.detail == XCB_NOTIFY_DETAIL_NONE)
    return false;
  Window* w = findX(e.event);
  if (!w || w->kind == WindowKind::Popup) return false;
  if (in) {
    if (focus_ == w->xid) return false;
    focus_ = w->xid;
    out = Make(EventKind::FocusIn, w->xid);
  } else {
    if (focus_ != w->xid) return false;
    focus_ = 0;
    out = Make(EventKind::FocusOut, w->xid);
  }
  return true;
}

bool X11Device::translateClientMessage(const xcb_client_message_event_t& e, Event& out) {
  Window* w = findX(e.window);
  if (!w || e.type != x_.atom(x11::Atom::WmProtocols) || e.format != 32) return false;
  xcb_atom_t protocol = e.data.data32[0];
  if (protocol == x_.atom(x11::Atom::WmDeleteWindow)) {
    out = Make(EventKind::CloseRequest, w->xid);
    return true;
  }
  if (protocol == x_.atom(x11::Atom::NetWmPing)) {  // alive: the message goes back to the root
    xcb_client_message_event_t pong = e;
    pong.response_type = XCB_CLIENT_MESSAGE;
    pong.window = x_.root();
    xcb_send_event(xcb(), 0, x_.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&pong));
  }
  return false;
}

// WM_STATE is how the manager says it iconified or restored a window: from
// its taskbar, a key of its own, or because we asked.
bool X11Device::translateProperty(const xcb_property_notify_event_t& e, Event& out) {
  if (e.window == x_.root()) {
    x_.rootPropertyChanged(e.atom);
    return false;
  }
  Window* w = findX(e.window);
  if (w && e.atom == x_.atom(x11::Atom::NetWmState)) return translateNetWmState(*w, out);
  xcb_atom_t wmState = x_.atom(x11::Atom::WmState);
  if (!w || e.atom != wmState || e.state != XCB_PROPERTY_NEW_VALUE) return false;
  std::vector<std::uint32_t> state = x_.cardinals(w->xid, wmState, wmState, 2);
  if (state.empty()) return false;
  int now = static_cast<int>(state[0]);
  if (w->expectWmState) {
    if (now != w->expectWmState) return false;  // the manager has not caught up with us yet
    w->expectWmState = 0;
    return false;
  }
  bool iconic = now == 3;
  if (now != 1 && now != 3) return false;
  if (iconic == w->iconic) return false;
  w->iconic = iconic;
  if (!iconic) {  // the program's icon again; the platform restores the place
    if (!w->icon.empty()) x_.setCardinals(w->xid, x_.atom(x11::Atom::NetWmIcon), w->icon);
  }
  out = Make(EventKind::StateChanged, w->xid);
  out.state = iconic ? WindowState::Minimized : WindowState::Normal;
  return true;
}


// The manager's maximized state (its title double click, a key of its own,
// wmctrl) is the frame's: a change that is not the echo of our own request
// goes to the platform with the rectangle to restore to. The manager may
// move the window before or after it says so; when the move came first the
// window's place before that move is the normal one.
bool X11Device::translateNetWmState(Window& w, Event& out) {
  if (w.kind == WindowKind::Popup || !w.mapRequested || w.iconic) return false;
  bool vert = false, horz = false;
  for (std::uint32_t a : x_.cardinals(w.xid, x_.atom(x11::Atom::NetWmState), XCB_ATOM_ATOM)) {
    vert = vert || a == x_.atom(x11::Atom::NetWmStateMaximizedVert);
    horz = horz || a == x_.atom(x11::Atom::NetWmStateMaximizedHorz);
  }
  bool maximized = vert && horz;
  if (w.expectMaximized >= 0) {  // our own request: no news once it is done
    if (maximized == (w.expectMaximized == 1)) w.expectMaximized = -1;
    return false;
  }
  if (maximized == w.maximized) return false;
  w.maximized = maximized;
  out = Make(EventKind::StateChanged, w.xid);
  out.state = maximized ? WindowState::Maximized : WindowState::Normal;
  out.rect = w.rect;
  Rect maximizedPlace = workArea().intersect(monitorOf(w.rect));
  bool movedThere = !w.rectBeforeMove.empty() && w.rect.intersect(maximizedPlace) == maximizedPlace;
  out.normalRect = maximized && movedThere ? w.rectBeforeMove : w.rect;
  return true;
}


// A new primary monitor moves the desktop's origin: the windows stay where
// they are on the screen, and their desktop rectangles say so before the
// platform hears of the new monitors.
bool X11Device::monitorsChanged(Event& out) {
  std::vector<std::pair<Window*, x11::NativeRect>> before;
  for (auto& [id, w] : windows_)
    if (!w->rect.empty()) before.emplace_back(w.get(), nativeRect(w->rect));
  std::vector<Rect> was = monitors();
  x_.readScreenSize();
  readMonitors();
  if (monitors() == was) return false;  // a change of something else (a mode, a property)
  for (auto& [w, n] : before) {
    Rect r = desktopRect(n.x, n.y, n.width, n.height);
    if (r == w->rect) continue;
    w->rect = r;
    Event moved = Make(EventKind::Moved, w->xid);
    moved.rect = r;
    news_.push_back(moved);
  }
  news_.push_back(Make(EventKind::DisplayChanged));
  out = news_.front();
  news_.pop_front();
  return true;
}

}  // namespace tavro::device
