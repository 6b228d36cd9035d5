#include "platform/win/native.h"

#include "platform/platform.h"
#include "platform/win/class_registry.h"
#include "platform/base/cp850.h"
#include "platform/win/desktop.h"
#include "platform/win/paint.h"

namespace tavro::win {

namespace {
device::WindowKind KindOf(const Window& w) {
  // Pulldown menus are menu windows on the desktop: no taskbar, no focus.
  return w.className == ClassKey(WC_MENU) ? device::WindowKind::Popup : device::WindowKind::Normal;
}
}  // namespace

void SyncNative(Window& w) {
  device::Device* dev = CurrentDevice();
  if (!dev) return;
  if (w.parent != HWND_DESKTOP || w.destroying) {
    ReleaseNative(w);
    return;
  }
  const Rect& rect = w.rect;  // a top-level window's rectangle is on the desktop
  bool show = w.visibleFlag() && !rect.empty();
  if (rect.empty() && !w.native) return;
  bool fresh = false;
  if (!w.native) {
    device::WindowSpec spec{rect, KindOf(w), Utf8FromCp850(w.text), false};
    w.native = dev->createWindow(spec);
    if (!w.native) return;
    w.nativeRect = rect;
    fresh = true;
    // An owned frame (a dialog) stays above its owner's window.
    if (spec.kind == device::WindowKind::Normal && w.owner && Lookup(w.owner) && !IsRoot(w.owner))
      if (Window* top = Lookup(TopLevelOf(w.owner)); top && top->native && top != &w)
        dev->setOwner(w.native, top->native);
  } else if (!rect.empty() && !(w.nativeRect == rect)) {
    bool resized = w.nativeRect.width() != rect.width() || w.nativeRect.height() != rect.height();
    dev->setWindowRect(w.native, rect);
    w.nativeRect = rect;
    fresh = fresh || resized;
  }
  if (show != w.nativeShown) {
    dev->showWindow(w.native, show);
    w.nativeShown = show;
  }
  if (fresh && show) InvalidateWindow(w.hwnd, nullptr, true);
}

void ReleaseNative(Window& w) {
  if (!w.native) return;
  if (device::Device* dev = CurrentDevice()) dev->destroyWindow(w.native);
  Desk().damage.erase(w.native);
  w.native = 0;
  w.nativeShown = false;
  w.nativeRect = {};
}

}  // namespace tavro::win
