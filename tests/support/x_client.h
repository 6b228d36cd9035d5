// Acting on another client's windows the way a window manager or a user's
// tools would: finding a top-level window by its title, asking it to close.
#pragma once

#include <string>

namespace tavro::test {

// The X id of the first top-level window with this title, 0 if none.
unsigned long FindWindowByTitle(const std::string& display, const std::string& title);
// Where a window lies on the screen (its top left, root coordinates) and its
// size; false when it is not there.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
bool QueryWindowPlace(const std::string& display, unsigned long window, WindowPlace& place);
// Whether the window's _NET_WM_STATE lists this state atom (by name).
bool WindowHasState(const std::string& display, unsigned long window, const std::string& state);
// Sends WM_DELETE_WINDOW, as the window manager's close button does.
bool SendCloseRequest(const std::string& display, unsigned long window);
// The name the running window manager gives itself (EWMH's check window),
// "" when none manages the screen.
std::string WindowManagerName(const std::string& display);

}  // namespace tavro::test
