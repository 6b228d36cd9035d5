// The in-memory desktop for tests: the same semantics as a real device, with
// a virtual clock that tests advance, injected pointer and keyboard input, and
// read-back of every native window's pels.
#pragma once

#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace tavro::device {

class HeadlessDevice final : public Device {
 public:
  explicit HeadlessDevice(Size screen = {1024, 768}, int pelsPerMetre = 3780);
  ~HeadlessDevice() override;

  // --- Device ---
  std::string_view name() const override { return "headless"; }
  bool open(std::string& whyNot) override;
  Size screenSize() const override { return screen_; }
  std::vector<Rect> monitors() const override;
  int horizontalResolution() const override { return resX_; }
  int verticalResolution() const override { return resY_; }
  NativeId createWindow(const WindowSpec& spec) override;
  void destroyWindow(NativeId id) override;
  void setWindowRect(NativeId id, const Rect& desktopRect) override;
  void showWindow(NativeId id, bool visible) override;
  void raiseWindow(NativeId id) override;
  void setTitle(NativeId id, std::string_view utf8) override;
  void setTaskbarVisible(NativeId id, bool visible) override;
  PixelBuffer backing(NativeId id) override;
  using Device::present;
  void present(NativeId id, const Rect& damage) override;
  void capturePointer(NativeId id, bool capture) override;
  std::uint64_t nowMs() override { return nowNs_ / kNsPerMs; }
  std::uint64_t nowNs() override { return nowNs_; }
  std::int64_t wallNs() override;
  bool waitEvent(Event& out, std::uint64_t deadlineMs) override;
  bool waitEventNs(Event& out, std::uint64_t deadlineNs) override;
  void requestTerminate() override;
  void watchDescriptor(int fd, short events, Watch which) override { watched_.set(which, fd, events); }
  void beep() override { ++alarms_; }
  void setOwner(NativeId id, NativeId owner) override;
  void setModal(NativeId id, bool modal) override;
  void setIcon(NativeId id, std::span<const PixelBuffer> images) override;

  // --- test controls ---
  void setResolution(int horizontal, int vertical) { resX_ = horizontal, resY_ = vertical; }
  void failOpen(std::string why) { openFailure_ = std::move(why); }
  // Monitors in desktop coordinates, the primary first (its size becomes
  // the screen's); the platform hears of the change. Empty: the screen alone.
  void setMonitors(std::vector<Rect> monitors);

  // Called whenever the platform would block with nothing queued: the place
  // where a scenario injects input, advances the clock and checks results.
  // Without a hook, or when it returns false, the clock jumps to the wait's
  // deadline (and a wait without deadline ends the program with Terminate).
  // While a descriptor is watched the program waits on something real (a
  // service's answer): the hook is not called, since the user's turn has
  // not come, and the clock follows real time until the answer.
  using IdleHook = std::function<bool(HeadlessDevice&)>;
  void setIdleHook(IdleHook hook) { idle_ = std::move(hook); }
  void advance(std::uint64_t ms) { nowNs_ += ms * kNsPerMs; }
  void advanceNs(std::uint64_t ns) { nowNs_ += ns; }

  // The wall clock, apart from the monotonic one: it starts at the whole
  // second of the system's time when the device is made and runs with the
  // virtual clock. A step (by anyone, or a resume, which moves the wall
  // clock while the monotonic one stood still) is reported to the platform
  // as the kernel reports it, unless notify is false (a clock changed
  // behind the process's back, as libfaketime does); a slew makes the
  // wall clock run faster or slower by ppm parts per million; a zone
  // change sets TZ (nullptr: unset) and is reported like a replaced zone
  // file.
  void setWallClock(std::int64_t ns, bool notify = true);
  void stepWallClock(std::int64_t deltaNs, bool notify = true);
  void slewWallClock(int ppm);
  void suspend(std::uint64_t ms);
  void setTimeZone(const char* tz);

  // Input, in desktop coordinates; delivered to the native window under the
  // point (or the capturing one), in order, at the current virtual time.
  void movePointer(Point desktop);
  void pressButton(int button, Point desktop);
  void releaseButton(int button, Point desktop);
  void click(int button, Point desktop);  // press and release
  void keyDown(Key key, std::uint32_t ch = 0, std::uint32_t mods = 0);
  void keyUp(Key key, std::uint32_t ch = 0, std::uint32_t mods = 0);
  void typeKey(Key key, std::uint32_t ch = 0, std::uint32_t mods = 0);  // down and up
  void requestClose(NativeId id);
  void postEvent(const Event& e) { pending_.push_back(e); }

  // Read-back.
  struct WindowState {
    Rect rect;
    WindowKind kind = WindowKind::Normal;
    std::string title;
    bool visible = false;
    bool inTaskbar = true;
    NativeId owner = 0;  // the window it is kept above
    bool modal = false;
    std::vector<Size> iconSizes;  // of the images setIcon gave, in order
  };
  std::vector<NativeId> windows() const;  // in creation order
  const WindowState* state(NativeId id) const;
  NativeId topmostAt(Point desktop) const;  // visible window under a desktop point
  std::uint32_t pel(NativeId id, Point inWindow) const;  // 0x00RRGGBB
  std::uint32_t desktopPel(Point desktop) const;  // through the stacking order; 0 outside windows
  bool writePng(NativeId id, const std::string& path) const;
  // Every rectangle presented since the last call, per window, kept only
  // while a test asks for them: a program running on the device for hours
  // must not pile up every frame it ever showed.
  void keepPresented(bool keep = true) { keepPresented_ = keep; }
  std::vector<std::pair<NativeId, Rect>> takePresented();
  long presentedPels() const { return presentedPels_; }
  // What a screen would show of each window: from now on every present
  // copies the damaged pels of the backing image to a screen image of the
  // window, and nothing else does (a test that needs it asks: it doubles
  // the pels a window keeps). Pels of the window not yet presented differ
  // from the backing image; a window never presented has no screen image.
  void keepScreen() { keepScreen_ = true; }
  PixelBuffer screen(NativeId id) const;
  int alarmCount() const { return alarms_; }
  void resetAlarmCount() { alarms_ = 0; }

 private:
  struct Window;
  Window* find(NativeId id);
  const Window* find(NativeId id) const;
  void deliverPointer(EventKind kind, int button, Point desktop);
  void deliverKey(EventKind kind, Key key, std::uint32_t ch, std::uint32_t mods);
  void queue(Event e);
  void setFocus(NativeId id);
  void focusTopmostNormal();
  bool watchedReady(int timeoutMs);
  bool descriptorReady(Event& out);

  Size screen_;
  int resX_;
  int resY_;
  static constexpr std::uint64_t kNsPerMs = 1'000'000;
  void rebaseWall();
  void clockChanged();
  std::uint64_t nowNs_ = 0;
  std::int64_t wallBase_;  // the wall clock at wallMonoBase_
  std::uint64_t wallMonoBase_ = 0;
  int slewPpm_ = 0;
  std::string openFailure_;
  IdleHook idle_;
  std::deque<Event> pending_;
  std::vector<Rect> monitors_;
  std::map<NativeId, std::unique_ptr<Window>> windows_;
  std::vector<NativeId> stacking_;  // bottom to top
  NativeId nextId_ = 1;
  NativeId capture_ = 0;
  NativeId focus_ = 0;
  volatile std::sig_atomic_t terminate_ = 0;  // set from signal handlers
  std::vector<std::pair<NativeId, Rect>> presented_;
  bool keepPresented_ = false;
  bool keepScreen_ = false;
  long presentedPels_ = 0;
  int alarms_ = 0;
  WatchedDescriptors watched_;
};

}  // namespace tavro::device
