// The protocol's numbers (AT-SPI2's AtspiRole and AtspiStateType) for what
// the bridge says.
#pragma once

#include <cstdint>

namespace tavro::a11y::atspi {

// The numbers go over the bus, so each is written out: the gaps are intended, and a new role needs
// the protocol's own value.
enum Role : std::uint32_t {
  kRoleCheckBox = 7,
  kRoleCheckMenuItem = 8,
  kRoleDialog = 16,
  kRoleFrame = 23,
  kRoleIcon = 26,
  kRoleLabel = 29,
  kRoleMenu = 33,
  kRoleMenuBar = 34,
  kRoleMenuItem = 35,
  kRolePanel = 39,
  kRolePushButton = 43,
  kRoleRadioButton = 44,
  kRoleScrollBar = 48,
  kRoleSeparator = 50,
  kRoleUnknown = 67,
  kRoleApplication = 75,
  kRoleGrouping = 99,
  kRoleTitleBar = 104,
};

// Bit positions, not masks. AT-SPI sends a state set as two 32-bit words, so 39 is bit 7 of the
// second word (39 - 32).
enum State : std::uint32_t {
  kStateActive = 1,
  kStateChecked = 4,
  kStateEnabled = 8,
  kStateExpandable = 9,
  kStateExpanded = 10,
  kStateFocusable = 11,
  kStateFocused = 12,
  kStateIconified = 15,
  kStateModal = 16,
  kStateSelectable = 22,
  kStateSelected = 23,
  kStateSensitive = 24,
  kStateShowing = 25,
  kStateVisible = 30,
  kStateIsDefault = 39,
  kStateCheckable = 41,
};

// Coordinate types of Component.
enum Coords : std::uint32_t { kScreen = 0, kWindow = 1, kParent = 2 };

}  // namespace tavro::a11y::atspi
