// Update regions and damage: what must be repainted (per window, answered
// with WM_PAINT when the queue is empty) and what was drawn (per native
// window, presented after each dispatched message and before the queue
// blocks).
#pragma once

#include "platform/base/geometry.h"
#include "platform/win/message_filter.h"
#include "pm/types.h"

namespace tavro::win {

// Adds to the update region of a showing window (rect in window coordinates,
// null for all of it), and with `children` to those of its showing children.
void InvalidateWindow(HWND hwnd, const Rect* rect, bool children);
// Clears the update region, with `children` the whole subtree's.
void ClearUpdate(HWND hwnd, bool children);
// The first showing window with something to repaint, as a WM_PAINT.
bool FindPaint(const MessageFilter& f, QMSG& out);
// Presents the damage gathered so far.
void FlushDamage();

}  // namespace tavro::win
