// What the sdl device does through Xlib directly, on SDL's own X
// connection: pointer events with their root position (SDL drops motion
// whose window-relative position did not change, which is every motion
// while a window follows the pointer), pointer grabs on a given window,
// raising without activating, and the taskbar hint. Kept apart so that no
// Xlib macro leaks into the rest of the device.
#pragma once

#include <cstdint>
#include <optional>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace tavro::device {

using XWindowId = unsigned long;

struct RawPointer {
  enum Kind { Move, Press, Release } kind = Move;
  XWindowId window = 0;
  int x = 0, y = 0;          // in the window, native (top-left) convention
  int rootX = 0, rootY = 0;  // on the screen, native convention
  int button = 0;            // 1 left, 2 right, 3 middle
  std::uint32_t mods = 0;
};

// Tells X input 2 events apart, so that what the watcher read can be
// matched with the message when it leaves SDL's queue.
struct RawEventKey {
  unsigned long serial = 0;
  int evtype = 0;
  friend bool operator==(const RawEventKey&, const RawEventKey&) = default;
};

class X11Bridge {
 public:
  // True when the window lives on an X server; then the other calls work.
  bool attach(SDL_Window* window, XWindowId& xwindow);
  bool active() const { return display_ != nullptr; }

  // The pointer part of a raw X event (false for any other event). SDL
  // takes pointer input as X input 2 events, whose data is only there while
  // SDL hands the message to an event watcher: call it from one.
  bool pointerEvent(const SDL_SysWMmsg* msg, RawPointer& out) const;
  // The key of an X input 2 event; nothing for core events.
  std::optional<RawEventKey> inputKey(const SDL_SysWMmsg* msg) const;
  bool grabPointer(XWindowId window);
  void ungrabPointer();
  void raise(XWindowId window);
  void map(XWindowId window);  // and raise
  void unmap(XWindowId window);
  // Whether an EWMH window manager runs; without one nobody gives our
  // windows the keyboard focus unless we take it.
  bool windowManagerRunning() const;
  void setSkipTaskbar(XWindowId window, bool skip, bool mapped);
  // The window manager keeps `window` above `owner` (0: the hint goes).
  void setTransientFor(XWindowId window, XWindowId owner);

 private:
  void* display_ = nullptr;  // Display*
  int inputOpcode_ = -1;     // the X input extension's major opcode
};

}  // namespace tavro::device
