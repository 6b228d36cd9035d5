// The one desktop the PM API implies: the window table and tree, the class
// registry, the thread's queue and timers, focus and activation, pending
// damage. The window core's files reach it through Desk() and the lookups
// below; nothing outside platform/win sees it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/base/geometry.h"
#include "platform/device/device.h"
#include "platform/win/class_registry.h"
#include "platform/win/damage_list.h"
#include "platform/win/handle_table.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"

namespace tavro::win {

struct MenuSession;  // menu_session.cpp

struct Desktop {
  Desktop();

  HandleTable<Window> windows;
  Window desktopRoot;  // HWND_DESKTOP: parent of the top-level windows
  Window objectRoot;   // HWND_OBJECT: parent of windows that are never shown
  ClassRegistry classes;

  HAB hab = 0;
  HMQ hmq = 0;
  MessageQueue queue;
  Timers timers;
  InputState input;

  HWND active = 0;   // the active top-level window
  HWND focus = 0;    // the window that gets the keyboard
  HWND capture = 0;  // the window that gets the pointer whatever is under it
  HWND focusRequest = 0;  // while WinSetFocus activates a frame: where the focus goes

  HWND mainFrame = 0;  // the first standard frame: its client hears the desktop ending
  std::shared_ptr<MenuSession> menuSession;  // while the user is in a frame's menus
  HWND pulldown = 0;  // the pulldown menus' window, hidden while no menu is open

  std::map<device::NativeId, DamageList> damage;
  std::map<HPS, HWND> paintOwners;  // paint presentation spaces until WinEndPaint

  int sendDepth = 0;        // nesting of message deliveries
  bool inSentMessage = false;  // the message being handled came from WinSendMsg
};

Desktop& Desk();
// Drops every window, class, queue, timer and message without sending
// anything: the desktop as a new process finds it.
void ResetDesktop();

// Lookups. Find* set PMERR_INVALID_HWND when the handle is not a window.
Window* Lookup(HWND hwnd);       // any window, including the two roots; no error
Window* FindWindow(HWND hwnd);   // a real window (not HWND_DESKTOP or HWND_OBJECT)
Window* FindAny(HWND hwnd);      // a real window or one of the roots
bool CheckHab(HAB hab);          // sets PMERR_INVALID_HAB
bool CheckQueue();               // sets PMERR_NO_MSG_QUEUE

// Tree queries.
bool IsRoot(HWND hwnd);
bool IsDescendant(HWND hwnd, HWND ancestor);  // strictly below
HWND TopLevelOf(HWND hwnd);       // the ancestor that is a child of HWND_DESKTOP (or hwnd itself)
bool IsUnderObject(HWND hwnd);    // below HWND_OBJECT
bool IsShowing(HWND hwnd);        // it and its ancestors up to the desktop are visible
// The window's lower-left corner relative to its top-level ancestor's, and
// to the desktop (for windows below the object window: to that window).
Point OffsetInTopLevel(HWND hwnd);
Point DesktopOrigin(HWND hwnd);

}  // namespace tavro::win
