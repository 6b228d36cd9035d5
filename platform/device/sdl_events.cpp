// The sdl device's side of the wait: sleeping in SDL's event wait until an
// event or the deadline, and turning native events into the platform's.
#include <algorithm>
#include <climits>

#include "platform/device/sdl_device.h"
#include "platform/device/sdl_keys.h"
#include "platform/device/sdl_window.h"

namespace tavro::device {

namespace {

Event Make(EventKind kind, NativeId window = 0) {
  Event e;
  e.kind = kind;
  e.window = window;
  return e;
}

Event Terminate() {
  Event e = Make(EventKind::Terminate);
  e.timeMs = SDL_GetTicks64();
  return e;
}

// SDL stamps events with 32-bit milliseconds of the same clock as
// SDL_GetTicks64; widen them without caring about wrap-around.
std::uint64_t EventTime(std::uint32_t stamp) {
  std::uint64_t now = SDL_GetTicks64();
  std::uint32_t age = static_cast<std::uint32_t>(now) - stamp;
  return age < (1u << 31) && age <= now ? now - age : now;
}

}  // namespace

bool SdlDevice::waitEvent(Event& out, std::uint64_t deadlineMs) {
  for (;;) {
    if (terminate_.take()) {
      out = Terminate();
      return true;
    }
    std::uint64_t now = nowMs();
    tone_.settle(now);
    if (!open_) {  // nothing can arrive: just let the time pass
      if (deadlineMs == UINT64_MAX) {
        out = Terminate();
        return true;
      }
      if (deadlineMs > now)
        SDL_Delay(static_cast<std::uint32_t>(std::min<std::uint64_t>(deadlineMs - now, INT_MAX)));
      return false;
    }
    // Wake for the deadline, or earlier to close the sound device after an alarm.
    std::uint64_t wake = deadlineMs;
    if (tone_.finishedBy()) wake = std::min(wake, tone_.finishedBy());
    SDL_Event e;
    int got;
    if (wake <= now) {
      got = SDL_PollEvent(&e);
    } else if (wake == UINT64_MAX) {
      got = SDL_WaitEvent(&e);
      if (!got) {  // SDL cannot wait at all: end rather than hang or spin
        out = Terminate();
        return true;
      }
    } else {
      got =
          SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(wake - now, INT_MAX)));
    }
    if (got) {
      if (translate(e, out)) return true;
      continue;
    }
    if (nowMs() >= deadlineMs && !terminate_.pending()) return false;
  }
}

bool SdlDevice::translate(const SDL_Event& e, Event& out) {
  bool got = false;
  switch (e.type) {
    case SDL_QUIT:
      out = Make(EventKind::Terminate);
      got = true;
      break;
    case SDL_WINDOWEVENT:
      got = translateWindowEvent(e.window, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      got = translateKey(e.key, out);
      break;
    case SDL_SYSWMEVENT:
      got = translateRawPointer(e.syswm.msg, out);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      got = !x11_.active() && translateSdlPointer(e, out);
      break;
    default:
      break;  // the wake-up event and everything we do not use
  }
  if (got) out.timeMs = EventTime(e.common.timestamp);
  return got;
}

bool SdlDevice::translateWindowEvent(const SDL_WindowEvent& e, Event& out) {
  Window* w = find(e.windowID);
  if (!w) return false;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out = Make(EventKind::CloseRequest, e.windowID);
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      presentAll(*w);  // served from the image; the platform never hears of it
      return false;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int x = 0, y = 0, cx = 0, cy = 0;
      SDL_GetWindowPosition(w->sdl, &x, &y);
      SDL_GetWindowSize(w->sdl, &cx, &cy);
      if (e.event == SDL_WINDOWEVENT_MOVED) x = e.data1, y = e.data2;
      if (w->rect.empty()) cx = cy = 0;  // the 1x1 stand-in of an empty window
      Rect r = desktopRect(x, y, cx, cy);
      if (r == w->rect) return false;  // our own move coming back
      w->rect = r;
      out = Make(EventKind::Moved, e.windowID);
      out.rect = r;
      return true;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A pulldown is never the focus; SDL may repeat a gain (map, raise).
      if (w->kind == WindowKind::Popup || focus_ == e.windowID) return false;
      focus_ = e.windowID;
      out = Make(EventKind::FocusIn, e.windowID);
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focus_ != e.windowID) return false;
      focus_ = 0;
      out = Make(EventKind::FocusOut, e.windowID);
      return true;
    default:
      return false;
  }
}

bool SdlDevice::translateKey(const SDL_KeyboardEvent& e, Event& out) {
  if (!find(e.windowID)) return false;
  KeyMeaning meaning = MapSdlKey(e.keysym);
  if (meaning.key == Key::None) return false;
  out = Make(e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp, e.windowID);
  out.key = meaning.key;
  out.ch = meaning.ch;
  out.mods = ModifiersFromSdl(e.keysym.mod);
  out.repeat = e.repeat != 0;
  // Where the layout types text, SDL sends it right behind the key: that is
  // the character, whatever the layout (with Alt or Ctrl there is none).
  SDL_Event next;
  if (e.type == SDL_KEYDOWN && meaning.key == Key::Character &&
      SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
      next.type == SDL_TEXTINPUT) {
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    if (std::uint32_t ch = FirstCharacter(next.text.text)) out.ch = ch;
  }
  return true;
}

// Runs as SDL queues each event, on the thread that pumps (ours) for the
// raw X events; the wake-up thread's pushes pass by untouched. X input 2
// events can only be read here (see X11Bridge::pointerEvent).
int SDLCALL SdlDevice::watchEvent(void* self, SDL_Event* e) {
  if (e->type != SDL_SYSWMEVENT) return 0;
  auto* dev = static_cast<SdlDevice*>(self);
  RawPointer p;
  if (auto key = dev->x11_.inputKey(e->syswm.msg); key && dev->x11_.pointerEvent(e->syswm.msg, p)) {
    if (dev->raw_.size() == kMaxRawPending) dev->raw_.pop_front();  // never claimed: stale
    dev->raw_.push_back({*key, p});
  }
  return 0;
}

bool SdlDevice::translateRawPointer(const SDL_SysWMmsg* msg, Event& out) {
  std::optional<RawPointer> taken;
  if (auto key = x11_.inputKey(msg)) {
    auto it =
        std::find_if(raw_.begin(), raw_.end(), [&](const auto& r) { return r.first == *key; });
    if (it == raw_.end()) return false;
    taken = it->second;
    raw_.erase(raw_.begin(), it + 1);
  } else if (RawPointer core; x11_.pointerEvent(msg, core)) {
    taken = core;  // a core event (under a grab) is all in the message
  } else {
    return false;
  }
  const RawPointer& p = *taken;
  Window* w = findX(p.window);
  if (!w) return false;
  NativeId id = SDL_GetWindowID(w->sdl);
  constexpr EventKind kKinds[] = {EventKind::PointerMove, EventKind::ButtonDown,
                                  EventKind::ButtonUp};
  out = Make(kKinds[p.kind], id);
  out.button = p.button;
  out.mods = p.mods;
  out.pos = {p.x, w->rect.height() - 1 - p.y};
  out.desktopPos = desktopPoint(p.rootX, p.rootY);
  return true;
}

// Without X: SDL's events, placed on the desktop through the window's
// position (SDL's global mouse state is not to be trusted).
bool SdlDevice::translateSdlPointer(const SDL_Event& e, Event& out) {
  bool motion = e.type == SDL_MOUSEMOTION;
  NativeId id = motion ? e.motion.windowID : e.button.windowID;
  Window* w = find(id);
  if (!w) return false;
  int x = motion ? e.motion.x : e.button.x;
  int y = motion ? e.motion.y : e.button.y;
  int button = 0;
  if (!motion) {
    constexpr int kButtons[] = {0, 1, 3, 2};  // SDL: 1 left, 2 middle, 3 right
    if (e.button.button > 3) return false;
    button = kButtons[e.button.button];
  }
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(w->sdl, &wx, &wy);
  out = Make(motion                          ? EventKind::PointerMove
             : e.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown
                                             : EventKind::ButtonUp,
             id);
  out.button = button;
  out.mods = ModifiersFromSdl(SDL_GetModState());
  out.pos = {x, w->rect.height() - 1 - y};
  out.desktopPos = desktopPoint(wx + x, wy + y);
  return true;
}

}  // namespace tavro::device
