// What a frame window keeps beyond an ordinary window: how it was created,
// its minimized or maximized state and the rectangle to restore to.
#pragma once

#include "pm/types.h"
#include "platform/base/geometry.h"

namespace tavro::win {

struct FrameState {
  ULONG createFlags = 0;  // FCF_* given at creation
  HMODULE hmod = 0;       // where its resources come from
  USHORT idResources = 0;
  Rect restoreRect;       // the normal position while minimized or maximized
  bool restoreMaximized = false;  // minimized from maximized: restoring maximizes again
  bool iconPlaced = false;
  Point iconPos;          // where the icon was last put
  HWND focusSave = 0;     // the window that had the focus when it was deactivated
};

}  // namespace tavro::win
