/*
 * Looks at and acts on windows of other X clients, with a connection of its own for each call that
 * is closed before returning. The functions therefore share no state beyond the window id, which a
 * test usually gets from the title search and hands to the others. A server that cannot be reached
 * gives 0, false or an empty string, the same as a window or property that is not found.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tavro::test {

// Compares the whole WM_NAME of the root's direct children only, so a window inside another one is
// not found. XQueryTree lists them from bottom to top, so of two equal titles the lower window
// wins.
unsigned long FindWindowByTitle(const std::string& display, const std::string& title) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return 0;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  unsigned long found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(d, children[i], &name) && name) {
        if (title == name) found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(d);
  return found;
}

bool QueryWindowPlace(const std::string& display, unsigned long window, WindowPlace& place) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XWindowAttributes a{};
  Window child;
  // The attributes give a position relative to the parent, which may be a window manager's frame.
  // Translating the window's own corner 0,0 gives the place on the screen. Use the result only
  // when this returns true.
  bool ok = XGetWindowAttributes(d, window, &a) &&
            XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &place.x, &place.y, &child);
  place.width = a.width, place.height = a.height;
  XCloseDisplay(d);
  return ok;
}

bool WindowHasState(const std::string& display, unsigned long window, const std::string& state) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  Atom wanted = XInternAtom(d, state.c_str(), False);
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    // Xlib hands out 32-bit property items as an array of long, the size of an Atom, also where
    // long has 64 bits. The request above reads at most 64 of them.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == wanted;
    XFree(data);
  }
  XCloseDisplay(d);
  return found;
}

bool SendCloseRequest(const std::string& display, unsigned long window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. True means only
  // that it was sent; the program may close later or not at all.
  bool ok = XSendEvent(d, window, False, NoEventMask, &e) != 0;
  XCloseDisplay(d);  // flushes
  return ok;
}

std::string WindowManagerName(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return "";
  // Returns the raw bytes of a property, or nothing if it is absent or of another type. Items of
  // format 32 take sizeof(long) bytes each in memory: where long has 8 bytes, one window id gives
  // 8, while a text of format 8 gives one byte per item.
  auto property = [d](Window w, const char* name, Atom type) {
    Atom actual;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 256, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data && actual == type)
      value.assign(reinterpret_cast<const char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
    if (data) XFree(data);
    return value;
  };
  // A check window left behind by a window manager that died is gone:
  // asking it must not end the test.
  auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  std::string name;
  std::string check = property(DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  // Exactly one window id is expected; any other size means no usable check window, and the name
  // stays empty.
  if (check.size() == sizeof(Window)) {
    Window w = *reinterpret_cast<const Window*>(check.data());
    name = property(w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
  }
  // Waits for outstanding requests, so that their errors still meet the ignoring handler. The
  // handler is process-wide and is put back right after.
  XSync(d, False);
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return name;
}

}  // namespace tavro::test
