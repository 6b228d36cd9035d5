// Where the user profile lives: USER_INI when set, else
// $XDG_CONFIG_HOME/tavro/user.ini, else ~/.config/tavro/user.ini.
#pragma once

#include <filesystem>
#include <optional>

namespace tavro::prf {

// Read from the environment on every call, so that a change is seen at
// once; nullopt when no home can be found at all.
std::optional<std::filesystem::path> UserProfilePath();

}  // namespace tavro::prf
