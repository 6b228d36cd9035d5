// The executable's resources: binary blobs by type and id, registered by the
// compiled resource script when the program is loaded and found by the
// platform's loaders (menus, accelerators, strings, icons, dialogs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavro::res {

enum class Type : std::uint16_t {
  Menu = 1,
  AccelTable = 2,
  StringTable = 3,
  Pointer = 4,  // icons
  HelpTable = 5,
  HelpSubTable = 6,
  Dialog = 7,
  Picture = 8,  // full-colour pictures of an icon for the desktop
};

// Registers one resource of the executable (module handle 0). The data must
// outlive the program (static storage). A later registration of the same
// type and id replaces the earlier one.
void Register(Type type, std::uint16_t id, std::span<const std::uint8_t> data);
// The resource, or an empty span when there is none.
std::span<const std::uint8_t> Find(Type type, std::uint16_t id);

}  // namespace tavro::res
