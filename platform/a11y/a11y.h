// The accessibility bridge as the window core sees it: told what changed,
// one call a change, and served while the thread waits. Everything else
// (the buses, the desktop's switch, the protocol) stays behind this header.
// Without an accessibility bus, or with the desktop's switch off, every
// call is a test of one flag.
#pragma once

#include "pm/types.h"

namespace tavro::a11y {

enum class Change {
  Shown,         // a frame or dialog appeared on the desktop
  Hidden,        // ... or left it
  Destroyed,     // any window
  Focused,       // the window that now has the keyboard (0: none)
  Activated,     // the active frame or dialog (0: none)
  MenuOpened,    // hwnd: the menu bar; detail: the bar item whose pulldown opened
  MenuClosed,    // the same, closed
  MenuHighlight, // hwnd: the menu bar; detail: bar item * 256 + pulldown item + 1 (0: the bar item itself)
  Checked,       // a button's check
  ItemAttributes,  // hwnd: a menu; detail: the id of the item checked, unchecked, enabled or disabled
  Text,          // the window's text
};

// After the message queue exists (x11 device): looks for the session's
// accessibility bus, asynchronously.
void Start();
// Leaves the buses; the registry forgets the program.
void Stop();
void Notify(HWND hwnd, Change change, int detail = 0);
// A watched descriptor is ready: reads and answers what the buses sent.
void Service();

}  // namespace tavro::a11y
