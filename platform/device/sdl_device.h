// The real device: one SDL2 native window per top-level PM window, each
// with a backing image of our own that present() copies to the window
// surface, damaged rectangle by damaged rectangle. PM coordinates become
// native ones (y down from the top of the primary screen) only here.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/device/backing_image.h"
#include "platform/device/device.h"
#include "platform/device/sdl_x11.h"
#include "platform/device/tone.h"
#include "platform/device/wakeup.h"

namespace tavro::device {

class SdlDevice final : public Device {
 public:
  SdlDevice() = default;
  ~SdlDevice() override;

  std::string_view name() const override { return "sdl"; }
  bool open(std::string& whyNot) override;

  Size screenSize() const override { return screen_; }
  int horizontalResolution() const override { return resX_; }
  int verticalResolution() const override { return resY_; }

  NativeId createWindow(const WindowSpec& spec) override;
  void destroyWindow(NativeId id) override;
  void setWindowRect(NativeId id, const Rect& desktopRect) override;
  void showWindow(NativeId id, bool visible) override;
  void raiseWindow(NativeId id) override;
  void setTitle(NativeId id, std::string_view utf8) override;
  void setTaskbarVisible(NativeId id, bool visible) override;
  void setOwner(NativeId id, NativeId owner) override;
  PixelBuffer backing(NativeId id) override;
  void present(NativeId id, const Rect& damage) override;
  void present(NativeId id, std::span<const Rect> damage) override;
  void capturePointer(NativeId id, bool capture) override;

  std::uint64_t nowMs() override { return SDL_GetTicks64(); }
  bool waitEvent(Event& out, std::uint64_t deadlineMs) override;
  void requestTerminate() override { terminate_.raise(); }
  void beep() override { tone_.play(nowMs()); }

 private:
  struct Window;
  Window* find(NativeId id);
  Window* findX(XWindowId xwindow);
  // Desktop rectangle (PM) to the native top-left position, and back.
  SDL_Point nativeOrigin(const Rect& desktopRect) const;
  Rect desktopRect(int nativeX, int nativeY, int width, int height) const;
  Point desktopPoint(int rootX, int rootY) const;
  void applyMapped(Window& w);
  void takeFocusWithoutManager(Window& w);
  void rewrapBacking(Window& w);
  void presentNative(Window& w, const SDL_Rect& nativeRect);
  // Copies the rectangle to the window surface; false when nothing of it shows.
  bool blitNative(Window& w, SDL_Rect& nativeRect);
  void presentAll(Window& w);

  // Event translation (sdl_events.cpp); each returns true when `out` holds
  // an event for the platform.
  bool translate(const SDL_Event& e, Event& out);
  bool translateWindowEvent(const SDL_WindowEvent& e, Event& out);
  bool translateKey(const SDL_KeyboardEvent& e, Event& out);
  bool translateRawPointer(const SDL_SysWMmsg* msg, Event& out);
  static int SDLCALL watchEvent(void* self, SDL_Event* e);
  bool translateSdlPointer(const SDL_Event& e, Event& out);

  bool open_ = false;
  SDL_Point screenOrigin_{0, 0};  // the primary screen on the native desktop
  Size screen_;
  int resX_ = 0;
  int resY_ = 0;
  std::uint32_t wakeEvent_ = 0;
  std::map<NativeId, std::unique_ptr<Window>> windows_;
  NativeId capture_ = 0;
  NativeId focus_ = 0;  // as last reported to the platform
  std::vector<SDL_Rect> updateRects_;  // reused by every present
  X11Bridge x11_;
  // X input 2 pointer events read as SDL queued them, waiting for their
  // message to come out of the queue.
  static constexpr std::size_t kMaxRawPending = 256;
  std::deque<std::pair<RawEventKey, RawPointer>> raw_;
  bool watching_ = false;
  TerminateRequest terminate_;
  WarningTone tone_;
};

}  // namespace tavro::device

namespace tavro::device {

std::unique_ptr<Device> CreateSdlDevice();

}  // namespace tavro::device
