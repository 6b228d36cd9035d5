// The scroll bar (WC_SCROLLBAR): arrows at both ends, a shaft, and a slider
// placed by the position within the range SBM_SETSCROLLBAR gives. It tells
// its owner what the user asks (WM_VSCROLL, or WM_HSCROLL for SBS_HORZ); it
// moves its slider only while it is dragged or when told to.
#pragma once

#include "pm/win.h"

namespace tavro::win::controls {

inline constexpr USHORT kScrollBarWords = 14;
// Held down on an arrow or the shaft, the request repeats: first after
// this long, then at the faster rate.
inline constexpr USHORT kScrollFirstRepeatMs = 400;
inline constexpr USHORT kScrollRepeatMs = 100;

MRESULT EXPENTRY ScrollBarProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace tavro::win::controls
