// What the menu session's files share: the session's record and the
// routines that change it. Only menu_session.cpp and menu_session_input.cpp
// include this.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/win/menu/menu_model.h"
#include "platform/win/menu/menu_pulldown.h"

namespace tavro::win {

// One top-level choice of the session: the system menu, or one item of the
// menu bar.
struct MenuEntry {
  HWND anchor = 0;  // the system menu button or the menu bar
  int item = 0;     // the bar item (0 for the system menu)
  bool system = false;
};

struct MenuSession {
  HWND frame = 0;
  HWND holder = 0;       // has the focus and the capture
  HWND focusBefore = 0;  // gets the focus back at the end
  std::vector<MenuEntry> entries;
  int current = -1;      // the selected entry
  HWND pulldown = 0;     // the open pulldown's window
  PulldownLayout layout;
  int highlighted = -1;  // in the pulldown
  MenuModel systemMenu;
  bool buttonHeld = false;  // a press in the menus not let go yet
  bool openedByPress = false;
  std::uint64_t pressTime = 0;  // the press that opened the menus
  Point pressPos;
};

namespace menu_session {

MenuSession* Current();

bool Choosable(const MenuItem& item);
bool HasMnemonic(const MenuItem& item, USHORT ch);
const MenuItem* TopItem(const MenuSession& s, const MenuEntry& e);
std::span<const MenuItem> PulldownItems(const MenuSession& s);
int ChoosableAt(const MenuSession& s, int item);  // item, or -1 when it cannot be chosen
Rect DesktopRectOf(HWND hwnd);
bool IsMinimized(HWND frame);
// Where each entry lies on the desktop: the system menu button (the icon of
// a minimized frame), the bar items as the bar lays them out.
std::vector<Rect> EntryRects(const MenuSession& s);
void InvalidateAnchors(const MenuSession& s);
// Whether every menu of the session is still attached to its frame.
bool StillAttached(const MenuSession& s);
// The next choosable item from `from` in direction `dir`, wrapping round;
// from -1 the first (dir 1) or the last (dir -1). -1 when none is.
int Step(std::span<const MenuItem> items, int from, int dir);

void SetHighlight(MenuSession& s, int item);
void ClosePulldown(MenuSession& s);
void OpenPulldown(MenuSession& s, bool highlightFirst);
// Selects an entry, closing the pulldown of another; with `open` its
// pulldown opens (with its first choosable item highlighted if asked).
void Select(MenuSession& s, int index, bool open, bool highlightFirst);
// Ends the session and posts the item's command to the menu's owner.
void Choose(MenuSession& s, const MenuItem& item, bool system, bool byPointer);
// Enter, or a release over the selected bar item: a bar item without a
// pulldown is chosen itself. False when it has a pulldown (or is disabled).
bool ChooseBarItem(MenuSession& s, bool byPointer);
void ChooseHighlighted(MenuSession& s, bool byPointer);

}  // namespace menu_session
}  // namespace tavro::win
