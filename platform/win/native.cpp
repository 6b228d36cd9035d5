#include "platform/win/native.h"

#include "platform/a11y/a11y.h"
#include "platform/base/utf8.h"
#include "platform/platform.h"
#include "platform/win/class_registry.h"
#include "platform/win/desktop.h"
#include "platform/win/native_icon.h"
#include "platform/win/paint.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

namespace {
device::WindowKind KindOf(const Window& w) {
  // Pulldown menus are menu windows on the desktop: no taskbar, no focus.
  return w.className == ClassKey(WC_MENU) ? device::WindowKind::Popup : device::WindowKind::Normal;
}

// The native window of the frame a pulldown or dialog belongs to.
device::NativeId OwnerNative(const Window& w) {
  if (!w.owner) return 0;
  Window* top = Lookup(TopLevelOf(w.owner));
  return top && top != &w && top->parent == HWND_DESKTOP ? top->native : 0;
}

// The smallest frame an outside resize may make: room for the sizing
// border, the title bar's three buttons and a menu bar.
Size MinimumSize(const Window& w) {
  if (!w.frame) return {};
  return {2 * SysValue(SV_CXSIZEBORDER) + 4 * SysValue(SV_CXMINMAXBUTTON),
          2 * SysValue(SV_CYSIZEBORDER) + SysValue(SV_CYTITLEBAR) + SysValue(SV_CYMENU)};
}

device::WindowState StateOf(const Window& w) {
  if (!w.frame) return device::WindowState::Normal;
  if (w.style & WS_MINIMIZED) return device::WindowState::Minimized;
  if (w.style & WS_MAXIMIZED) return device::WindowState::Maximized;
  return device::WindowState::Normal;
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
    device::WindowSpec spec{rect, KindOf(w), TitleText(w.text), false, OwnerNative(w), MinimumSize(w)};
    w.native = dev->createWindow(spec);
    if (!w.native) return;
    w.nativeRect = rect;
    w.nativeState = device::WindowState::Normal;
    if (spec.kind == device::WindowKind::Normal) SetNativeIcon(w);  // a pulldown is listed nowhere
    fresh = true;
    // An owned frame (a dialog) stays above its owner's window.
    if (spec.kind == device::WindowKind::Normal && w.owner && Lookup(w.owner) && !IsRoot(w.owner))
      if (Window* top = Lookup(TopLevelOf(w.owner)); top && top->native && top != &w)
        dev->setOwner(w.native, top->native);
  }
  // A frame going to its icon leaves the screen before it shrinks, and one
  // leaving its maximized state says so before it moves (a window manager
  // holds a maximized window where it is); any other change of state
  // follows the new rectangle.
  device::WindowState state = StateOf(w);
  if (state != w.nativeState &&
      (state == device::WindowState::Minimized || w.nativeState == device::WindowState::Maximized)) {
    dev->setWindowState(w.native, state);
    w.nativeState = state;
  }
  if (!fresh && !rect.empty() && !(w.nativeRect == rect)) {
    bool resized = w.nativeRect.width() != rect.width() || w.nativeRect.height() != rect.height();
    dev->setWindowRect(w.native, rect);
    w.nativeRect = rect;
    fresh = fresh || resized;
  }
  if (state != w.nativeState) {
    dev->setWindowState(w.native, state);
    w.nativeState = state;
  }
  if (show != w.nativeShown) {
    dev->showWindow(w.native, show);
    w.nativeShown = show;
    a11y::Notify(w.hwnd, show ? a11y::Change::Shown : a11y::Change::Hidden);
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
  w.nativeState = device::WindowState::Normal;
}

}  // namespace tavro::win
