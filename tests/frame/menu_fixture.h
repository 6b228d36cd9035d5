// A frame with a menu bar of its own for the menu tests:
//
//   ~File  -> ~Open\tCtrl+O (101), ~Save (102, disabled), separator,
//             E~xit (103), ~Checked (104, checked)
//   ~Edit  -> ~Undo (201), ~Redo (202)
//   ~Help     a bar item without a pulldown (301)
//
// with the open pulldown found on the desktop and its items' places
// computed the way the menus lay them out.
#pragma once

#include "frame_fixture.h"
#include "platform/win/menu/menu_model.h"

namespace tavro::frametest {

inline constexpr USHORT kTestMenu = 700;
enum : USHORT { kOpen = 101, kSave = 102, kExit = 103, kChecked = 104, kUndo = 201, kRedo = 202, kHelp = 301 };
enum : int { kFile = 0, kEdit = 1, kHelpItem = 2 };

class MenuTest : public FrameTest {
 protected:
  void SetUp() override;

  HWND menu = 0;

  // The open pulldown's native window (0 when none is open), its desktop
  // rectangle, and the middle of its item `i` on the desktop.
  device::NativeId pulldown();
  Rect pulldownRect();
  Point pulldownItem(int bar, int i);  // bar -1: the system menu
  Point barItem(int bar);  // the middle of a bar item on the desktop
  Rect barItemRect(int bar);  // in menu bar coordinates
  // The commands that reached the client, in order: {message, id}.
  std::vector<std::pair<USHORT, USHORT>> commands();
  USHORT attr(USHORT id, USHORT mask);
  void setAttr(USHORT id, USHORT mask, bool on);
};

}  // namespace tavro::frametest
