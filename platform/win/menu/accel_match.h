// Matching a key message against an accelerator table.
#pragma once

#include <optional>

#include "platform/res/accel_format.h"
#include "pm/win.h"

namespace tavro::win {

// The command message an accelerator table makes of a WM_CHAR message,
// addressed to hwndTarget, or nothing when no entry matches. Key releases
// match only AF_LONEKEY entries.
//
// A character entry matches the message's character exactly; Alt and Ctrl
// must be as the entry says, while Shift is only checked when the entry asks
// for it, since the character already tells the shifted key from the other
// (so 'F' with Alt matches Alt+Shift+F and Alt+F with Caps Lock alike).
// Virtual-key and scan-code entries need all three modifiers as they say.
std::optional<QMSG> MatchAccelerator(const res::AccelTable& table, const QMSG& key, HWND hwndTarget);

}  // namespace tavro::win
