// Menu mode: while the user is in a frame's menus (its system menu and its
// menu bar), one session holds the keyboard focus and the pointer capture,
// shows the open pulldown as a window of its own on the desktop (so it may
// reach past the frame), follows the pointer and the keys, and posts the
// chosen item's command to the menu's owner once the menus are closed.
//
// By pointer: a press on a bar item (or the system menu button) opens its
// pulldown; releasing over an item chooses it, releasing over the bar item
// leaves the pulldown open for a click. By keyboard: F10 or Alt alone
// selects the bar, Alt with a mnemonic opens that pulldown, Alt+Space the
// system menu; arrows move, Enter or an item's mnemonic chooses, Esc backs
// out a level. Separators and disabled items are never highlighted or
// chosen. Losing the focus ends the session (another window activated, the
// menu detached from the frame).
#pragma once

#include "platform/base/geometry.h"
#include "pm/types.h"

namespace tavro::win {

// Opens the system menu of a frame: below its system menu button, or above
// (else below) the icon of a minimized frame.
void OpenSystemMenu(HWND frame, bool byPointer);
// Enters menu mode on a menu bar attached to a frame: with item >= 0 that
// bar item's pulldown opens (from the keyboard with its first choosable
// item highlighted); with -1 the first bar item is only selected (F10).
void OpenMenuBar(HWND menuBar, int item, bool byPointer);
void EndMenuSession();
bool MenuSessionActive();
// The frame re-laid its controls: menus no longer attached to it close.
void MenuFrameChanged(HWND frame);

// The session's windows (the one holding focus and capture, and the open
// pulldown) hand it their input messages.
bool MenuSessionOwns(HWND hwnd);
bool IsMenuSessionInput(USHORT msg);
MRESULT MenuSessionInput(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// A menu bar's own input outside menu mode: a press at a point, and the
// keys the frame hands it (F10, Alt alone, Alt with a mnemonic).
void MenuBarButtonDown(HWND menuBar, Point p);
void MenuBarChar(HWND menuBar, MPARAM mp1, MPARAM mp2);
// The bar item whose mnemonic is `ch` (any letter case), -1 if none.
int MenuBarMnemonic(HWND menuBar, USHORT ch);

// What the menu windows show.
int HighlightedBarItem(HWND menuBar);  // -1 if none
bool SystemMenuShowing(HWND sysMenuButton);
// A menu's items changed (MM_SETITEMATTR and the like): an open pulldown
// of that menu shows them at once.
void MenuChanged(HWND menu);

// The pulldown window (a WC_MENU window on the desktop).
bool IsPulldown(HWND hwnd);
MRESULT PulldownMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace tavro::win
