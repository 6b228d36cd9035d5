// What the graphics engine offers the window core: presentation spaces for
// painting and for drawing at any time.
#pragma once

#include "pm/types.h"
#include "platform/base/geometry.h"

namespace tavro::gpi {

// A cached presentation space for the window, in pels, with default
// attributes every time it is obtained (WinGetPS). Returns 0 on failure.
HPS AcquireCachePS(HWND hwnd);
void ReleaseCachePS(HPS hps);
// WinBeginPaint: draws through hps (a window's own PS, or a cache PS when
// hps is 0) limited to the update region until EndWindowPaint.
HPS BeginWindowPaint(HWND hwnd, HPS hps, const Region& update);
void EndWindowPaint(HPS hps);
// A window is gone: presentation spaces and device contexts bound to it
// draw nowhere from now on.
void ForgetWindow(HWND hwnd);
// The desktop is replaced: the presentation spaces and device contexts of
// the old one go with it, those its programs never destroyed too.
void ForgetDesktop();

}  // namespace tavro::gpi
