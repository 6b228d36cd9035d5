// The window tree: creating, linking, re-parenting and destroying windows.
#pragma once

#include "platform/win/window.h"

namespace tavro::win {

// Largest width or height a window may have.
constexpr int kMaxWindowExtent = 8192;
bool ValidExtent(int cx, int cy);

void Link(HWND parent, HWND hwnd, HWND insertBehind);
void Unlink(Window& w);
bool DestroyWindowTree(HWND hwnd);
// Every window below the desktop and the object window, with WM_DESTROY.
void DestroyAllWindows();

}  // namespace tavro::win
