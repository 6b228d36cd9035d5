#include "platform/device/sdl_x11.h"

// The platform's headers first: Xlib's macros (None, Bool, ...) must not
// reach them.
#include "platform/device/device.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace tavro::device {
namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

std::uint32_t Modifiers(unsigned state) {
  std::uint32_t mods = 0;
  if (state & ShiftMask) mods |= kShift;
  if (state & ControlMask) mods |= kCtrl;
  if (state & Mod1Mask) mods |= kAlt;
  return mods;
}

// X numbers the middle button 2 and the right one 3; wheel steps are
// buttons 4 to 7 and are not buttons to the platform.
int ButtonFromX(unsigned button) {
  switch (button) {
    case Button1: return 1;
    case Button2: return 3;
    case Button3: return 2;
    default: return 0;
  }
}

}  // namespace

namespace {
XErrorHandler previousErrorHandler = nullptr;

// A native window destroyed while a request naming it was on its way (SDL's
// wake-up message, sent over a connection of its own, a property change)
// comes back as BadWindow. The window is gone, which is what was wanted;
// every other error goes to the handler that was there before.
int TolerateVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}
}  // namespace

bool X11Bridge::attach(SDL_Window* window, XWindowId& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  if (!display_) {
    display_ = info.info.x11.display;
    previousErrorHandler = XSetErrorHandler(TolerateVanishedWindows);
    int event = 0, error = 0;
    if (!XQueryExtension(Dpy(display_), "XInputExtension", &inputOpcode_, &event, &error))
      inputOpcode_ = -1;
  }
  xwindow = info.info.x11.window;
  return true;
}

bool X11Bridge::pointerEvent(const SDL_SysWMmsg* msg, RawPointer& out) const {
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = msg->msg.x11.event;
  if (e.type == GenericEvent) {
    const XGenericEventCookie& c = e.xcookie;
    if (c.extension != inputOpcode_ || !c.data) return false;
    const auto* d = static_cast<const XIDeviceEvent*>(c.data);
    RawPointer::Kind kind;
    int button = 0;
    switch (c.evtype) {
      case XI_Motion: kind = RawPointer::Move; break;
      case XI_ButtonPress: kind = RawPointer::Press; break;
      case XI_ButtonRelease: kind = RawPointer::Release; break;
      default: return false;
    }
    if (kind != RawPointer::Move && !(button = ButtonFromX(d->detail))) return false;
    // Positions are fractional with X input 2; pels are whole.
    out = {kind, d->event, static_cast<int>(d->event_x), static_cast<int>(d->event_y),
           static_cast<int>(d->root_x), static_cast<int>(d->root_y), button,
           Modifiers(static_cast<unsigned>(d->mods.effective))};
    return true;
  }
  switch (e.type) {
    case MotionNotify:
      out = {RawPointer::Move, e.xmotion.window, e.xmotion.x, e.xmotion.y,
             e.xmotion.x_root, e.xmotion.y_root, 0, Modifiers(e.xmotion.state)};
      return true;
    case ButtonPress:
    case ButtonRelease: {
      int button = ButtonFromX(e.xbutton.button);
      if (!button) return false;
      out = {e.type == ButtonPress ? RawPointer::Press : RawPointer::Release,
             e.xbutton.window, e.xbutton.x, e.xbutton.y, e.xbutton.x_root, e.xbutton.y_root,
             button, Modifiers(e.xbutton.state)};
      return true;
    }
    default:
      return false;
  }
}

std::optional<RawEventKey> X11Bridge::inputKey(const SDL_SysWMmsg* msg) const {
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& e = msg->msg.x11.event;
  if (e.type != GenericEvent || e.xcookie.extension != inputOpcode_) return std::nullopt;
  return RawEventKey{e.xcookie.serial, e.xcookie.evtype};
}

bool X11Bridge::grabPointer(XWindowId window) {
  if (!display_) return false;
  constexpr unsigned kMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // owner_events False: every pointer event comes to this window, in its
  // coordinates, wherever the pointer is.
  int status = XGrabPointer(Dpy(display_), window, False, kMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime);
  XFlush(Dpy(display_));
  return status == GrabSuccess;
}

void X11Bridge::ungrabPointer() {
  if (!display_) return;
  XUngrabPointer(Dpy(display_), CurrentTime);
  XFlush(Dpy(display_));
}

void X11Bridge::raise(XWindowId window) {
  if (!display_) return;
  XRaiseWindow(Dpy(display_), window);
  XFlush(Dpy(display_));
}

void X11Bridge::map(XWindowId window) {
  if (!display_) return;
  XMapRaised(Dpy(display_), window);
  XFlush(Dpy(display_));
}

void X11Bridge::unmap(XWindowId window) {
  if (!display_) return;
  XUnmapWindow(Dpy(display_), window);
  XFlush(Dpy(display_));
}

bool X11Bridge::windowManagerRunning() const {
  if (!display_) return true;
  Display* d = Dpy(display_);
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool running = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 data && count == 1;
  if (data) XFree(data);
  return running;
}

// A mapped window asks the window manager (EWMH _NET_WM_STATE message); an
// unmapped one carries the state as a property the manager reads on map.
void X11Bridge::setTransientFor(XWindowId window, XWindowId owner) {
  if (!display_) return;
  Display* d = Dpy(display_);
  if (owner)
    XSetTransientForHint(d, window, owner);
  else
    XDeleteProperty(d, window, XA_WM_TRANSIENT_FOR);
  XFlush(d);
}

void X11Bridge::setSkipTaskbar(XWindowId window, bool skip, bool mapped) {
  if (!display_) return;
  Display* d = Dpy(display_);
  Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  Atom skipTaskbar = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
  if (mapped) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = skip ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    e.xclient.data.l[1] = static_cast<long>(skipTaskbar);
    e.xclient.data.l[3] = 1;  // from a normal application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
  } else {
    // Keep the other states SDL put there.
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Atom kept[16];
    int n = 0;
    if (XGetWindowProperty(d, window, state, 0, 16, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count && n < 15; ++i)
        if (atoms[i] != skipTaskbar) kept[n++] = atoms[i];
      XFree(data);
    }
    if (skip) kept[n++] = skipTaskbar;
    XChangeProperty(d, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(kept), n);
  }
  XFlush(d);
}

}  // namespace tavro::device
