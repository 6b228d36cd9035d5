// Which messages a WinGetMsg or WinPeekMsg call asks for: one window (and
// its descendants) or all, and a range of message numbers.
#pragma once

#include "pm/types.h"

namespace tavro::win {

struct MessageFilter {
  HWND hwnd = 0;
  USHORT first = 0;
  USHORT last = 0;

  // Both bounds 0: every message. first > last: the range wraps, asking for
  // the messages from first up and from last down.
  bool matchesNumber(USHORT msg) const {
    if (first == 0 && last == 0) return true;
    if (first <= last) return msg >= first && msg <= last;
    return msg >= first || msg <= last;
  }
  bool matches(const QMSG& m) const;  // number and window
};

}  // namespace tavro::win
