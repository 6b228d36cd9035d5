// The task list: one entry per program window that asked for one. An
// entry's title and visibility are shown natively as its window's title and
// taskbar presence. Handles are a table index plus a generation, so a
// removed entry's handle is recognised as stale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pm/win.h"

namespace tavro::shell {

struct SwitchEntry {
  HSWITCH handle = 0;
  HWND hwnd = 0;
  std::string title;  // UTF-8, as given
  UCHAR visibility = 0;
  UCHAR jump = 0;
};

class SwitchList {
 public:
  // 0 when the record names a window that does not exist.
  HSWITCH add(const SWCNTRL& control);
  // False for an unknown or stale handle.
  bool remove(HSWITCH handle);
  std::vector<SwitchEntry> entries() const;
  void clear() { slots_.clear(); }

 private:
  struct Slot {
    USHORT generation = 0;
    bool used = false;
    std::uint64_t order = 0;  // when it was added: the newest entry of a window shows
    SwitchEntry entry;
  };
  Slot* find(HSWITCH handle);
  // Shows the window's newest entry natively, or takes it out of the
  // taskbar when none is left.
  void showNatively(HWND hwnd) const;

  std::vector<Slot> slots_;
  std::uint64_t added_ = 0;
};

// The process's task list (the desktop has one).
SwitchList& TaskList();

}  // namespace tavro::shell
