#include "platform/device/sdl_device.h"

#include <cmath>
#include <cstdlib>

#include "platform/device/sdl_window.h"

namespace tavro::device {

std::unique_ptr<Device> CreateSdlDevice() { return std::make_unique<SdlDevice>(); }

namespace {

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

int PelsPerMetre(float dpi) { return dpi > 0 ? static_cast<int>(std::lround(dpi / 0.0254)) : 0; }

}  // namespace

SdlDevice::~SdlDevice() {
  terminate_.stopForwarding();
  if (watching_) SDL_DelEventWatch(&SdlDevice::watchEvent, this);
  windows_.clear();
  tone_.settle(UINT64_MAX);
  if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlDevice::open(std::string& whyNot) {
  if (open_) return true;
  if (!HasEnv("SDL_VIDEODRIVER") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    whyNot = "No X display: DISPLAY is not set.";
    return false;
  }
  // The platform ends the program on signals itself, through the queue.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A window manager's close of the last window is a close request, not a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A clock on the desktop must not keep the screen saver away or the compositor off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Window surfaces as plain shared-memory images: a texture framebuffer
  // would recreate the window for a GL context and cost more per present.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Pointer capture is the platform's decision; the first click counts.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    whyNot = "Cannot open the display";
    if (HasEnv("DISPLAY")) whyNot += std::string(" \"") + std::getenv("DISPLAY") + "\"";
    whyNot += std::string(": ") + SDL_GetError();
    return false;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
    whyNot = std::string("No screen: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  screenOrigin_ = {bounds.x, bounds.y};
  screen_ = {bounds.w, bounds.h};
  float hdpi = 0, vdpi = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &hdpi, &vdpi) == 0) {
    resX_ = PelsPerMetre(hdpi);
    resY_ = PelsPerMetre(vdpi);
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // raw pointer events (sdl_x11.h)
  SDL_AddEventWatch(&SdlDevice::watchEvent, this);
  watching_ = true;
  if (wakeEvent_ != static_cast<std::uint32_t>(-1)) terminate_.startForwarding(wakeEvent_);
  open_ = true;
  return true;
}

// --- coordinates: the only place PM's y-up desktop meets the native one ---

SDL_Point SdlDevice::nativeOrigin(const Rect& r) const {
  return {screenOrigin_.x + r.xLeft, screenOrigin_.y + screen_.cy - r.yTop};
}

Rect SdlDevice::desktopRect(int nativeX, int nativeY, int width, int height) const {
  int left = nativeX - screenOrigin_.x;
  int top = screen_.cy - (nativeY - screenOrigin_.y);
  return {left, top - height, left + width, top};
}

Point SdlDevice::desktopPoint(int rootX, int rootY) const {
  return {rootX - screenOrigin_.x, screen_.cy - 1 - (rootY - screenOrigin_.y)};
}

// --- windows ---

SdlDevice::Window* SdlDevice::find(NativeId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

SdlDevice::Window* SdlDevice::findX(XWindowId xwindow) {
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& [id, w] : windows_)
      if (w->xwindow == xwindow) return w.get();
    // SDL recreates the X window when a window changes kind (for a
    // renderer, say): learn the new ones and look again.
    for (auto& [id, w] : windows_) x11_.attach(w->sdl, w->xwindow);
  }
  return nullptr;
}

NativeId SdlDevice::createWindow(const WindowSpec& spec) {
  if (!open_) return 0;
  auto w = std::make_unique<Window>();
  w->kind = spec.kind;
  w->rect = ClampWindowRect(spec.rect);
  std::uint32_t flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;  // shown below
  if (spec.kind == WindowKind::Popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  SDL_Point at = nativeOrigin(w->rect);
  w->sdl = SDL_CreateWindow(spec.title.c_str(), at.x, at.y, std::max(1, w->rect.width()),
                            std::max(1, w->rect.height()), flags);
  if (!w->sdl) return 0;
  NativeId id = SDL_GetWindowID(w->sdl);
  x11_.attach(w->sdl, w->xwindow);
  w->image.resize({w->rect.width(), w->rect.height()});
  rewrapBacking(*w);
  Window& added = *w;
  windows_[id] = std::move(w);
  added.visible = spec.visible;
  applyMapped(added);
  return id;
}

void SdlDevice::destroyWindow(NativeId id) {
  if (!find(id)) return;
  if (capture_ == id) capturePointer(id, false);
  if (focus_ == id) focus_ = 0;
  windows_.erase(id);
}

void SdlDevice::rewrapBacking(Window& w) {
  if (w.wrap) SDL_FreeSurface(w.wrap);
  w.wrap = nullptr;
  PixelBuffer b = w.image.buffer();
  if (b.valid())
    w.wrap = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels, b.width, b.height, 32, b.stride,
                                                SDL_PIXELFORMAT_RGB888);
}

// Pulldowns are mapped through Xlib: SDL's show gives every window it maps
// the keyboard focus when no window manager runs, and a pulldown must leave
// the focus with its frame. SDL learns of the change from the X events.
void SdlDevice::applyMapped(Window& w) {
  bool mapped = w.visible && !w.rect.empty();
  if (mapped == w.mapped) return;
  w.mapped = mapped;
  bool popupByX = w.kind == WindowKind::Popup && x11_.active();
  if (mapped) {
    if (popupByX)
      x11_.map(w.xwindow);
    else
      SDL_ShowWindow(w.sdl);
    takeFocusWithoutManager(w);
    // The exposure that follows presents the image.
  } else {
    if (capture_ && find(capture_) == &w) capturePointer(capture_, false);
    if (popupByX)
      x11_.unmap(w.xwindow);
    else
      SDL_HideWindow(w.sdl);
  }
}

void SdlDevice::setWindowRect(NativeId id, const Rect& desktopRect) {
  Window* w = find(id);
  if (!w) return;
  Rect r = ClampWindowRect(desktopRect);
  w->rect = r;  // before SDL reports it back, so the echo is not news
  SDL_Point at = nativeOrigin(r);
  int x = 0, y = 0;
  SDL_GetWindowPosition(w->sdl, &x, &y);
  if (x != at.x || y != at.y) SDL_SetWindowPosition(w->sdl, at.x, at.y);
  if (w->image.size() != Size{r.width(), r.height()}) {
    if (!r.empty()) SDL_SetWindowSize(w->sdl, r.width(), r.height());
    w->image.resize({r.width(), r.height()});
    rewrapBacking(*w);
    if (w->mapped) presentAll(*w);  // a resized window surface starts blank
  }
  applyMapped(*w);
}

void SdlDevice::showWindow(NativeId id, bool visible) {
  if (Window* w = find(id)) {
    w->visible = visible;
    applyMapped(*w);
  }
}

void SdlDevice::raiseWindow(NativeId id) {
  Window* w = find(id);
  if (!w || !w->mapped) return;
  if (w->kind == WindowKind::Popup && x11_.active()) {
    x11_.raise(w->xwindow);  // on top without asking for the focus
    return;
  }
  SDL_RaiseWindow(w->sdl);
  takeFocusWithoutManager(*w);
}

// A window manager focuses the windows it maps and raises; on a bare X
// server (a virtual one for tests, a kiosk) the device does it.
void SdlDevice::takeFocusWithoutManager(Window& w) {
  if (w.mapped && w.kind == WindowKind::Normal && x11_.active() && !x11_.windowManagerRunning())
    SDL_SetWindowInputFocus(w.sdl);
}

void SdlDevice::setTitle(NativeId id, std::string_view utf8) {
  if (Window* w = find(id)) SDL_SetWindowTitle(w->sdl, std::string(utf8).c_str());
}

// Without X (Wayland) there is no way to ask; the entry stays as it is.
void SdlDevice::setOwner(NativeId id, NativeId owner) {
  Window* w = find(id);
  Window* o = owner ? find(owner) : nullptr;
  if (w && x11_.active()) x11_.setTransientFor(w->xwindow, o ? o->xwindow : 0);
}

void SdlDevice::setTaskbarVisible(NativeId id, bool visible) {
  Window* w = find(id);
  if (w && x11_.active()) x11_.setSkipTaskbar(w->xwindow, !visible, w->mapped);
}

PixelBuffer SdlDevice::backing(NativeId id) {
  Window* w = find(id);
  return w ? w->image.buffer() : PixelBuffer{};
}

void SdlDevice::present(NativeId id, const Rect& damage) {
  Window* w = find(id);
  if (!w || !w->mapped) return;
  Rect r = w->image.clip(damage);
  if (r.empty()) return;
  presentNative(*w, {r.xLeft, w->image.size().cy - r.yTop, r.width(), r.height()});
}

void SdlDevice::present(NativeId id, std::span<const Rect> damage) {
  Window* w = find(id);
  if (!w || !w->mapped) return;
  // One screen update for all of them: the window system is asked to show
  // the changes once, not once per rectangle.
  updateRects_.clear();
  for (const Rect& d : damage) {
    Rect r = w->image.clip(d);
    if (r.empty()) continue;
    SDL_Rect native{r.xLeft, w->image.size().cy - r.yTop, r.width(), r.height()};
    if (blitNative(*w, native)) updateRects_.push_back(native);
  }
  if (!updateRects_.empty())
    SDL_UpdateWindowSurfaceRects(w->sdl, updateRects_.data(), static_cast<int>(updateRects_.size()));
}

void SdlDevice::presentAll(Window& w) {
  Size s = w.image.size();
  presentNative(w, {0, 0, s.cx, s.cy});
}

// Native rectangles and the image's storage both run top-down from the
// window's top left, so the rectangle is the same on both sides.
void SdlDevice::presentNative(Window& w, const SDL_Rect& rect) {
  SDL_Rect dst = rect;
  if (blitNative(w, dst)) SDL_UpdateWindowSurfaceRects(w.sdl, &dst, 1);
}

bool SdlDevice::blitNative(Window& w, SDL_Rect& rect) {
  if (!w.wrap) return false;
  SDL_Surface* screen = SDL_GetWindowSurface(w.sdl);
  if (!screen) return false;
  SDL_Rect src = rect;
  return SDL_BlitSurface(w.wrap, &src, screen, &rect) == 0 && rect.w > 0 && rect.h > 0;
}

void SdlDevice::capturePointer(NativeId id, bool capture) {
  Window* w = find(id);
  if (!w) return;
  if (capture) {
    bool ok = x11_.active() ? x11_.grabPointer(w->xwindow) : SDL_CaptureMouse(SDL_TRUE) == 0;
    if (ok) capture_ = id;
  } else if (capture_ == id) {
    if (x11_.active())
      x11_.ungrabPointer();
    else
      SDL_CaptureMouse(SDL_FALSE);
    capture_ = 0;
  }
}

}  // namespace tavro::device
