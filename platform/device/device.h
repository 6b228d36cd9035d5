// The native side of the platform: one narrow interface behind which a real
// windowing system (x11) or an in-memory desktop for tests (headless) sits.
//
// Everything here speaks PM coordinates: desktop positions have their origin
// at the bottom left of the primary screen, window positions at the bottom
// left of the native window, y growing upward. Only a device converts to its
// native convention. Each native window owns a backing image that the
// platform draws into; present() copies damaged parts of it to the screen,
// and native exposure is served from the image without asking the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/device/watched_descriptors.h"

namespace tavro::device {

using NativeId = std::uint32_t;  // 0 is no window

// Devices clamp a native window's width and height to this, so that a
// runaway size cannot exhaust memory with its backing image.
constexpr int kMaxWindowExtent = 8192;

// A backing image: 32-bit pels 0x00RRGGBB (cairo's RGB24 and ARGB32
// layout), rows stored top row first. Valid until the window is resized or
// destroyed.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row

  std::uint32_t* row(int pmY) const {  // PM row (0 = bottom) to storage
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(height - 1 - pmY) * stride);
  }
  std::uint32_t at(int x, int pmY) const { return row(pmY)[x]; }
  bool valid() const { return pixels != nullptr && width > 0 && height > 0; }
};

enum class WindowKind {
  Normal,  // a frame or dialog: decorations are the platform's own (borderless natively)
  Popup,   // a pulldown menu: no taskbar entry, never takes the native focus
};

struct WindowSpec {
  Rect rect;  // desktop coordinates
  WindowKind kind = WindowKind::Normal;
  std::string title;  // UTF-8
  bool visible = false;
  NativeId owner = 0;  // the frame a pulldown or dialog belongs to; 0 for a main window
  Size minSize;        // the smallest size an outside resize may give it
};

// A frame's state as the desktop knows it: under a window manager a
// minimized frame is iconified by the manager, a maximized one fills the
// work area with the manager's maximized state set.
enum class WindowState { Normal, Minimized, Maximized };

// Modifier bits of input events.
enum Modifier : std::uint32_t {
  kShift = 1u << 0,
  kCtrl = 1u << 1,
  kAlt = 1u << 2,
};

// Keys the platform distinguishes; the window core maps them to PM's
// virtual keys. Printable keys carry their character in Event::ch.
enum class Key : std::uint16_t {
  None,
  Character,  // a key whose only meaning is its character
  Backspace, Tab, Enter, Escape, Space, PageUp, PageDown, End, Home,
  Left, Up, Right, Down, Insert, Delete,
  Shift, Ctrl, Alt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

enum class EventKind {
  None,
  PointerMove,
  ButtonDown,  // button 1 left, 2 right, 3 middle
  ButtonUp,
  KeyDown,
  KeyUp,
  CloseRequest,  // the window manager asked to close this native window
  Moved,         // the window manager moved or resized the native window (rect is its new place)
  StateChanged,  // the window manager iconified or restored it (state)
  FocusIn,
  FocusOut,
  Interrupted,  // another client took the input for a while (a window manager's Alt+drag)
  DisplayChanged,  // monitors were added, removed or moved (monitors() tells the new ones)
  Terminate,  // the desktop is ending the program (signals)
  Descriptor,  // the watched descriptor is ready (see watchDescriptor)
  ClockChanged,  // the wall clock was stepped (set, or a resume) or the time zone changed
};

struct Event {
  EventKind kind = EventKind::None;
  NativeId window = 0;
  Point pos;         // in the native window, PM convention
  Point desktopPos;  // on the desktop: native window origin + pos
  int button = 0;
  Key key = Key::None;
  std::uint32_t ch = 0;  // Unicode character of a key, 0 if none
  // The same key's character in the layout's Latin group while a non-Latin
  // group (Russian, Greek) is the active one, else 0: what accelerators and
  // Latin mnemonics answer to, as other toolkits do.
  std::uint32_t latin = 0;
  std::uint32_t mods = 0;
  bool repeat = false;
  Rect rect;             // Moved: the new desktop rectangle; StateChanged: the window's now
  WindowState state = WindowState::Normal;  // StateChanged: the new state
  Rect normalRect;       // StateChanged to Maximized: the rectangle to restore to
  std::uint64_t timeMs = 0;
};

class Device {
 public:
  virtual ~Device() = default;

  virtual std::string_view name() const = 0;
  // Connects to the windowing system; on failure says what is missing.
  virtual bool open(std::string& whyNot) = 0;

  // The primary monitor's size: PM's screen, whose lower-left corner is
  // the desktop's origin.
  virtual Size screenSize() const = 0;
  // Every monitor in desktop coordinates, the primary first; other monitors
  // may lie left of or below the origin.
  virtual std::vector<Rect> monitors() const {
    Size s = screenSize();
    return {{0, 0, s.cx, s.cy}};
  }
  // Pels per metre of the display, 0 when the device does not know.
  virtual int horizontalResolution() const { return 0; }
  virtual int verticalResolution() const { return 0; }

  virtual NativeId createWindow(const WindowSpec& spec) = 0;
  virtual void destroyWindow(NativeId id) = 0;
  // Moves and resizes; a new size gives a new backing image whose content
  // is kept where the two overlap (anchored at the top left).
  virtual void setWindowRect(NativeId id, const Rect& desktopRect) = 0;
  virtual void showWindow(NativeId id, bool visible) = 0;
  virtual void raiseWindow(NativeId id) { (void)id; }
  virtual void setTitle(NativeId id, std::string_view utf8) { (void)id, (void)utf8; }
  virtual void setTaskbarVisible(NativeId id, bool visible) { (void)id, (void)visible; }
  // The state the platform put the frame in (see WindowState).
  virtual void setWindowState(NativeId id, WindowState state) { (void)id, (void)state; }
  // The window's icon for the taskbar and the window manager, largest first;
  // its pels are 0xAARRGGBB (alpha 0: transparent).
  virtual void setIcon(NativeId id, std::span<const PixelBuffer> images) { (void)id, (void)images; }
  // Where a maximized frame goes: the screen less the desktop's panels.
  virtual Rect workArea() {
    Size s = screenSize();
    return {0, 0, s.cx, s.cy};
  }
  // Keeps a window (a dialog) above the window that owns it; 0: no owner.
  virtual void setOwner(NativeId id, NativeId owner) { (void)id, (void)owner; }
  // A dialog that holds its owner's input while it runs.
  virtual void setModal(NativeId id, bool modal) { (void)id, (void)modal; }
  virtual PixelBuffer backing(NativeId id) = 0;
  // Copies the damaged rectangle (native window coordinates) of the backing
  // image to the screen. A device may read the pels a little later (a
  // server reading shared memory when it comes to the request): what is
  // drawn meanwhile can show early, so everything drawn must be presented.
  virtual void present(NativeId id, const Rect& damage) = 0;
  // Several damaged rectangles at once; a device that can show them in one
  // update of the screen overrides this.
  virtual void present(NativeId id, std::span<const Rect> damage) {
    for (const Rect& r : damage) present(id, r);
  }
  // While captured, pointer events keep coming to this window even when the
  // pointer leaves it (frame tracking, menus).
  virtual void capturePointer(NativeId id, bool capture) { (void)id, (void)capture; }

  // Monotonic milliseconds; the headless device runs a virtual clock.
  virtual std::uint64_t nowMs() = 0;
  // The same clock in nanoseconds, for deadlines finer than a millisecond.
  virtual std::uint64_t nowNs() { return nowMs() * 1'000'000; }
  // The wall clock (the system's, nanoseconds since 1970 UTC); the headless
  // device runs a virtual one beside its monotonic clock.
  virtual std::int64_t wallNs() { return SystemWallNs(); }
  static std::int64_t SystemWallNs();
  // Waits until an event arrives or the clock reaches deadlineMs (UINT64_MAX:
  // no deadline). Returns false when the deadline passed without an event.
  virtual bool waitEvent(Event& out, std::uint64_t deadlineMs) = 0;
  // The same with a deadline in nanoseconds (UINT64_MAX: none).
  virtual bool waitEventNs(Event& out, std::uint64_t deadlineNs) {
    return waitEvent(out, deadlineNs == UINT64_MAX ? UINT64_MAX : (deadlineNs + 999'999) / 1'000'000);
  }
  // Callable from a signal handler: makes a pending or future waitEvent
  // return promptly with EventKind::Terminate.
  virtual void requestTerminate() = 0;
  // One more descriptor for the wait to watch beside the windowing system's
  // (a bus connection awaiting an answer), for poll's `events`; -1: none.
  // Each user has its slot. While one is ready, a waiting waitEvent
  // returns a Descriptor event.
  virtual void watchDescriptor(int fd, short events, Watch which = Watch::ServiceCall) {
    (void)fd, (void)events, (void)which;
  }

  virtual void beep() {}
};

// The monitor that holds the largest part of the rectangle; the primary
// (the first) when it lies on none.
Rect MonitorHolding(std::span<const Rect> monitors, const Rect& r);

// The bootstrap table: "x11" (default) and "headless"; TAVRO_DEVICE chooses
// when name is empty. Returns null for an unknown name.
std::unique_ptr<Device> CreateDevice(std::string_view name);
// The table's names in order, and the one chosen when TAVRO_DEVICE is unset.
std::vector<std::string_view> DeviceNames();
std::string_view DefaultDeviceName();

}  // namespace tavro::device
