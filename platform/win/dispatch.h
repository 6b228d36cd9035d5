// Delivering messages to window procedures: sent (synchronous, nested to any
// depth the stack allows) and dispatched (from the queue).
#pragma once

#include "pm/types.h"

namespace tavro::win {

// WinSendMsg without the API's checks: calls the window's procedure now and
// returns its result; 0 for a window that is gone.
MRESULT SendMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Queues a message for the window (or for the thread with hwnd 0).
void PostMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace tavro::win
