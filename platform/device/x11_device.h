// The real device: the X Window System through XCB. Every top-level PM
// window is one X window with a backing image of its own (x11_image.h);
// the device speaks the desktop conventions (ICCCM, EWMH) itself and sleeps
// in one wait on the connection until an event or the next timer's
// deadline. PM coordinates become native ones (y down from the top of the
// screen) only here.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/device/device.h"
#include "platform/device/clock_watch.h"
#include "platform/device/wakeup.h"
#include "platform/device/x11_connection.h"
#include "platform/device/x11_image.h"
#include "platform/device/x11_keyboard.h"
#include "platform/device/x11_monitors.h"

namespace tavro::device {

class X11Device final : public Device {
 public:
  X11Device();
  ~X11Device() override;

  std::string_view name() const override { return "x11"; }
  bool open(std::string& whyNot) override;

  Size screenSize() const override { return screen_; }
  std::vector<Rect> monitors() const override;
  int horizontalResolution() const override { return pelsPerMetre_; }
  int verticalResolution() const override { return pelsPerMetre_; }

  NativeId createWindow(const WindowSpec& spec) override;
  void destroyWindow(NativeId id) override;
  void setWindowRect(NativeId id, const Rect& desktopRect) override;
  void showWindow(NativeId id, bool visible) override;
  void raiseWindow(NativeId id) override;
  void setTitle(NativeId id, std::string_view utf8) override;
  void setTaskbarVisible(NativeId id, bool visible) override;
  void setOwner(NativeId id, NativeId owner) override;
  void setModal(NativeId id, bool modal) override;
  void setWindowState(NativeId id, WindowState state) override;
  void setIcon(NativeId id, std::span<const PixelBuffer> images) override;
  Rect workArea() override;
  PixelBuffer backing(NativeId id) override;
  void present(NativeId id, const Rect& damage) override;
  void present(NativeId id, std::span<const Rect> damage) override;
  void capturePointer(NativeId id, bool capture) override;

  std::uint64_t nowMs() override { return nowNs() / 1'000'000; }
  std::uint64_t nowNs() override;
  bool waitEvent(Event& out, std::uint64_t deadlineMs) override {
    return waitEventNs(out, deadlineMs == UINT64_MAX ? UINT64_MAX : deadlineMs * 1'000'000);
  }
  bool waitEventNs(Event& out, std::uint64_t deadlineNs) override;
  void requestTerminate() override { terminate_.raise(); }
  void watchDescriptor(int fd, short events, Watch which) override { watched_.set(which, fd, events); }
  void beep() override;

 private:
  struct Window;
  Window* find(NativeId id);
  Window* findX(xcb_window_t xid) { return find(xid); }  // a native id is the X window's id
  xcb_connection_t* xcb() const { return x_.xcb(); }

  // Coordinates: PM desktop rectangles to the native top left, and back.
  x11::NativeRect nativeRect(const Rect& desktop) const;
  Rect desktopRect(int x, int y, int width, int height) const;
  Point desktopPoint(int rootX, int rootY) const;
  Rect monitorOf(const Rect& desktop) const { return MonitorHolding(monitors(), desktop); }
  void readMonitors();

  // Windows (x11_device.cpp).
  void applyMapped(Window& w);
  void configure(Window& w);
  void ensureImage(Window& w);
  void presentRects(Window& w, std::span<const Rect> damage);
  void presentNative(Window& w, std::vector<x11::NativeRect>& rects);
  void presentAll(Window& w);
  void waitForServer(Window& w);
  void takeFocus(Window& w);
  void sendState(Window& w, bool add, xcb_atom_t a, xcb_atom_t b = XCB_ATOM_NONE);
  // Properties (x11_properties.cpp).
  void setConventions(Window& w, const WindowSpec& spec);
  void setNames(Window& w, std::string_view utf8);
  void setOwnership(Window& w);
  void setNormalHints(Window& w);
  void setWmHints(Window& w, bool iconic);
  void setLiveIcon(Window& w);

  // Events (x11_events.cpp); each translate returns true when `out` holds
  // an event for the platform.
  xcb_generic_event_t* nextEvent();
  bool translate(const xcb_generic_event_t* e, Event& out);
  bool translateConfigure(const xcb_configure_notify_event_t& e, Event& out);
  Window* framedBy(xcb_window_t frame);
  bool frameMoved(Window& w, Event& out);
  bool placeSeen(Window& w, Rect r, Event& out);
  bool translateKey(const xcb_key_press_event_t& e, bool press, Event& out);
  bool translatePointer(const xcb_generic_event_t* e, Event& out);
  bool translateFocus(const xcb_focus_in_event_t& e, bool in, Event& out);
  bool translateClientMessage(const xcb_client_message_event_t& e, Event& out);
  bool translateProperty(const xcb_property_notify_event_t& e, Event& out);
  bool translateNetWmState(Window& w, Event& out);
  bool monitorsChanged(Event& out);
  bool isAutoRepeat(const xcb_key_release_event_t& release);
  bool pointerMovedUnseen(const xcb_key_press_event_t& e);

  x11::Connection x_;
  bool open_ = false;
  Size screen_;             // the primary monitor's
  x11::Monitors monitors_;
  int pelsPerMetre_ = 0;
  xcb_gcontext_t gc_ = 0;  // presents set its clip
  bool tracePresents_ = false;  // TAVRO_TRACE: each present on stderr
  std::map<NativeId, std::unique_ptr<Window>> windows_;
  std::deque<Event> news_;  // for the platform, ahead of anything from the server
  std::deque<xcb_generic_event_t*> queued_;  // read while waiting for the server, not yet handled
  // When the socket was last found with nothing to read (monotonic ns);
  // a read just after that would find nothing either (see nextEvent).
  std::int64_t socketEmptyNs_ = 0;
  bool socketEmpty_ = false;
  x11::Keyboard keyboard_;
  NativeId capture_ = 0;
  NativeId focus_ = 0;  // as last reported to the platform
  xcb_keycode_t repeatCode_ = 0;  // the key whose release was an auto-repeat
  Point pointerRoot_;  // where the pointer was at the last pointer or key event (root)
  bool pointerKnown_ = false;
  std::vector<x11::NativeRect> rects_;  // reused by every present
  std::vector<std::uint32_t> iconScratch_;  // the live icon as property data, reused
  TerminateRequest terminate_;
  ClockWatch clockWatch_;
  WatchedDescriptors watched_;
};

std::unique_ptr<Device> CreateX11Device();

}  // namespace tavro::device
