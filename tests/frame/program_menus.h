// The program's own menus as a user meets them in a scenario run: where its
// bar items and the items of its open pulldown are on the desktop, and what
// the open pulldown shows of an item (check mark, greyed label).
#pragma once

#include <optional>

#include "scenario/scenario.h"

namespace tavro::frametest {

// Items of the program's View pulldown and the bar items.
enum : int { kSettingsMenu = 0, kViewMenu = 1 };
enum : int { kTimeItem = 0, kDateItem = 1, kViewSeparator = 2, kAnalogItem = 3, kDigitalItem = 4 };
enum : int { kToggleItem = 0, kExitItem = 5 };
enum : int { kRestoreItem = 0, kMinimizeItem = 3 };  // in the system menu

Point BarItem(int bar);                            // the middle of a bar item
device::NativeId PulldownWindow(scenario::Desk& d);  // 0 if none is open
std::optional<Rect> OpenPulldown(scenario::Desk& d);  // on the desktop
Point PulldownItem(scenario::Desk& d, int bar, int item);
Point SystemMenuItem(scenario::Desk& d, int item);

struct ItemLook {
  bool checkMark = false;  // ink in the check column
  bool greyed = false;     // the label drawn without full black
};
ItemLook LookOf(scenario::Desk& d, int bar, int item);

}  // namespace tavro::frametest
