// One native window of the x11 device: the X window, what the platform
// asked of it, what the window manager made of it, and its backing image.
#pragma once

#include <deque>
#include <vector>

#include "platform/device/x11_device.h"
#include "platform/device/x11_frames.h"

namespace tavro::device {

struct X11Device::Window {
  explicit Window(x11::Connection& c) : image(c) {}

  xcb_window_t xid = 0;
  WindowKind kind = WindowKind::Normal;
  NativeId owner = 0;
  Size minSize;
  Rect rect;                  // desktop, PM convention: where we put it or the manager moved it
  Rect rectBeforeMove;        // where it was before the manager's last move
  bool visible = false;       // what the platform asked for
  bool mapRequested = false;  // mapped by us (X has no empty windows: never while empty)
  bool viewable = false;      // on the screen: mapped, and not iconified by the manager
  bool wantFocus = false;     // take the focus once viewable (no window manager does it)
  bool iconic = false;        // iconified through the window manager
  int expectWmState = 0;      // the WM_STATE our last request should bring; 0 none
  bool maximized = false;
  int expectMaximized = -1;   // the maximized state our last request should bring (0, 1); -1 none
  bool inTaskbar = true;
  bool modal = false;
  x11::Frames frames;         // the window manager's frame around it; none on the root
  std::deque<Rect> requested; // our own moves on their way: their echoes are no news
  x11::WindowImage image;
  std::vector<std::uint32_t> icon;  // the program's icon as _NET_WM_ICON data
};

}  // namespace tavro::device
