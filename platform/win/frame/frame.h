// The frame window (WC_FRAME): the sizing border, the frame controls as
// child windows (FID_TITLEBAR, FID_SYSMENU, FID_MINMAX, FID_MENU) and the
// client (FID_CLIENT); minimizing, maximizing and restoring; following the
// pointer for WM_TRACKFRAME.
#pragma once

#include "platform/base/geometry.h"
#include "platform/device/device.h"
#include "pm/win.h"

namespace tavro::win {

MRESULT EXPENTRY FrameWndProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// A direct child of the frame with this id, 0 if there is none (a control
// moved to the object window is not the frame's).
HWND FrameChild(HWND frame, USHORT id);
int FrameBorderWidth(ULONG frameStyle);

// frame_layout.cpp: places the attached controls and the client.
void LayoutFrame(HWND frame);
// frame_minmax.cpp: WM_ADJUSTWINDOWPOS of a frame.
void AdjustFramePosition(HWND frame, SWP& swp);
// The desktop (a window manager) minimized, maximized or restored the
// frame's native window, which is now at `now`: the frame takes that state
// as from its own buttons. A maximized one keeps `normal` to restore to.
void FollowDesktopState(HWND frame, device::WindowState state, const Rect& now, const Rect& normal);
// After a change of monitors: a frame on none of them moves onto the primary.
void KeepFrameOnMonitors(HWND frame);
// frame_normal_place.cpp: the normal place of a frame that ends maximized or
// minimized, kept for its next run; SavedNormalPlace is empty without one.
void SaveNormalPlace(HWND frame);
Rect SavedNormalPlace(HWND frame);
// frame_paint.cpp: the border, around whatever children cover.
void PaintFrame(HWND frame);
// frame_track.cpp: WM_TRACKFRAME; returns when the pointer lets go, false
// at once for a maximized frame, which stays where it is.
bool TrackFrame(HWND frame, ULONG flags);
// WM_QUERYTRACKINFO: the frame's border, its smallest and largest sizes.
void QueryFrameTrackInfo(HWND frame, ULONG flags, TRACKINFO& ti);
// Pels an arrow key moves a frame or an edge while tracking.
inline constexpr int kKeyboardStep = 8;
// The system menu's Size: the first arrow key picks the edge (moving the
// pointer first takes the lower right corner), arrows or the pointer move
// it, Enter or a click ends, Esc puts the frame back.
bool TrackFrameSize(HWND frame);
// frame_controls.cpp: the title bar, system menu and min/max classes.
void RegisterFrameControlClasses();

}  // namespace tavro::win
