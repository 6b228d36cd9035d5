// What a window is to a screen reader: the window core's answer, class by
// class, to the accessibility bridge (platform/a11y), which turns it into
// the desktop's protocol. Nothing here knows that protocol.
#pragma once

#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "pm/win.h"

namespace tavro::win {

enum class AccessibleRole {
  None,  // not shown to a reader (the pulldowns' window, frame buttons drawn as one)
  Frame,
  Dialog,
  TitleBar,
  MenuBar,
  Menu,  // a menu bar item with a pulldown
  MenuItem,
  CheckMenuItem,
  Separator,
  PushButton,
  RadioButton,
  CheckBox,
  GroupBox,
  Label,  // static text, and a program's own window, which its text describes
  Icon,
  ScrollBar,
};

struct AccessibleFacts {
  AccessibleRole role = AccessibleRole::None;
  std::string text;         // as the window or item holds it: code page 850, '~' before the mnemonic
  std::string accelerator;  // a menu item's key text ("Alt+F")
  Rect screen;              // desktop coordinates
  bool enabled = true;
  bool showing = false;
  bool focusable = false;
  bool focused = false;
  bool checked = false;
  bool isDefault = false;
  bool active = false;  // a frame or dialog the user is in
  bool modal = false;
  bool iconified = false;
  bool expanded = false;  // a menu whose pulldown is open
  bool highlighted = false;  // the pulldown's highlighted item
  bool hasValue = false;  // scroll bars: position within the range
  int value = 0, minimum = 0, maximum = 0;
};

// A window, or a menu bar's item (`item` its position, `sub` the position
// in its pulldown, -1 for none).
struct AccessibleRef {
  HWND hwnd = 0;
  int item = -1;
  int sub = -1;
  bool operator==(const AccessibleRef&) const = default;
};

AccessibleFacts DescribeAccessible(const AccessibleRef& ref);
// In reading order; HWND_DESKTOP's are the program's frames and dialogs.
std::vector<AccessibleRef> AccessibleChildren(const AccessibleRef& ref);
AccessibleRef AccessibleParent(const AccessibleRef& ref);
// The default action: a button pressed, a menu item chosen, a menu opened.
bool ActivateAccessible(const AccessibleRef& ref);
// A menu window's item by id (at the bar or in a pulldown); hwnd 0 if none.
AccessibleRef AccessibleMenuItem(HWND hwndMenu, USHORT id);
bool FocusAccessible(const AccessibleRef& ref);

}  // namespace tavro::win
