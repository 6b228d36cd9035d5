// One window: its place in the tree, its rectangle, its procedure and the
// state the window core keeps for it. Windows live in the desktop's handle
// table; the tree refers to them by handle only, so a window destroyed while
// one of its messages is being handled cannot leave a dangling link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/device/device.h"
#include "platform/win/frame/frame_state.h"
#include "pm/win.h"

namespace tavro::win {

struct DialogState;  // dialog/dialog_manager.h

struct Window {
  HWND hwnd = 0;
  std::string className;  // registry key of its class
  PFNWP proc = nullptr;   // the class procedure, or what subclassing put there
  ULONG classStyle = 0;
  ULONG style = 0;        // WS_*, plus the class-specific low word
  USHORT id = 0;
  HWND parent = 0;        // HWND_DESKTOP, HWND_OBJECT or a window; 0 for the two roots
  HWND owner = 0;
  std::vector<HWND> children;  // topmost first
  Rect rect;              // relative to the parent's lower-left corner
  std::string text;
  std::vector<std::uint8_t> words;  // the class's window words

  Region update;          // window coordinates; what WM_PAINT must repaint
  bool painting = false;  // between WinBeginPaint and WinEndPaint
  Region paintClip;       // the update region being painted

  device::NativeId native = 0;  // top-level windows only
  Rect nativeRect;              // what the native window was last given
  bool nativeShown = false;
  device::WindowState nativeState = device::WindowState::Normal;  // as the device was last told
  bool destroying = false;
  std::unique_ptr<FrameState> frame;  // frames only
  std::shared_ptr<DialogState> dialog;  // dialogs only

  bool visibleFlag() const { return (style & WS_VISIBLE) != 0; }
  Size size() const { return {rect.width(), rect.height()}; }
  Rect bounds() const { return {0, 0, rect.width(), rect.height()}; }
};

}  // namespace tavro::win
