// Where windows draw and what reaches the screen: the draw target the
// graphics engine asks for, the damage it reports, and presenting that damage
// per native window.
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/paint.h"
#include "platform/win/win_internal.h"

namespace tavro::win {

namespace {
// The part of the window that its ancestors leave visible, in its coordinates.
Rect VisibleBounds(HWND hwnd) {
  Window* w = Lookup(hwnd);
  Rect visible = w->bounds();
  Point offset;  // of w relative to the ancestor being looked at
  while (w && w->parent && !IsRoot(w->parent)) {
    offset.x += w->rect.xLeft;
    offset.y += w->rect.yBottom;
    w = Lookup(w->parent);
    visible = visible.intersect(w->bounds().offset(-offset.x, -offset.y));
  }
  return visible;
}

}  // namespace

void FlushDamage() {
  // Entries stay (they go with their native window), so a tick that draws
  // allocates nothing here.
  device::Device* dev = nullptr;
  for (auto& [native, list] : Desk().damage) {
    if (list.empty()) continue;
    if (!dev) dev = CurrentDevice();
    dev->present(native, list.rects());
    list.clear();
  }
}

bool IsValidWindow(HWND hwnd) { return Lookup(hwnd) != nullptr; }

bool QueryDrawTarget(HWND hwnd, DrawTarget& target) {
  Window* w = Lookup(hwnd);
  if (!w || IsRoot(hwnd) || !IsShowing(hwnd)) return false;
  Window* top = Lookup(TopLevelOf(hwnd));
  if (!top || !top->native) return false;
  device::PixelBuffer buffer = CurrentDevice()->backing(top->native);
  if (!buffer.valid()) return false;
  Rect visible = VisibleBounds(hwnd);
  if (visible.empty()) return false;
  Region clip = w->painting ? w->paintClip.intersect(visible) : Region(visible);
  if (clip.empty()) return false;
  target.native = top->native;
  target.buffer = buffer;
  target.origin = OffsetInTopLevel(hwnd);
  target.size = w->size();
  target.clip = std::move(clip);
  return true;
}

void AddDamage(device::NativeId native, const Rect& bufferRect) {
  if (native == 0 || bufferRect.empty()) return;
  Desk().damage[native].add(bufferRect);
}

device::NativeId NativeOf(HWND hwnd) {
  Window* top = Lookup(TopLevelOf(hwnd));
  return top && top->parent == HWND_DESKTOP ? top->native : 0;
}

Rect WindowRect(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w ? w->rect : Rect{};
}

}  // namespace tavro::win
