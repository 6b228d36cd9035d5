/*
 * Picks the profile path from the first usable source, from an explicit file name down to the
 * account's home folder, without checking that the file exists.
 */
#include "platform/prf/profile_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace tavro::prf {

namespace {

// Unset and empty variables both come back as empty, so the callers treat them alike.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::optional<std::filesystem::path> HomeDirectory() {
  if (std::string_view home = Env("HOME"); !home.empty()) return std::filesystem::path(home);
  // Without HOME, the password database gives the home folder of the real user id.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return std::filesystem::path(pw->pw_dir);
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> UserProfilePath() {
  if (std::string_view ini = Env("USER_INI"); !ini.empty()) return std::filesystem::path(ini);
  // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and ignored.
  if (std::filesystem::path xdg(Env("XDG_CONFIG_HOME")); xdg.is_absolute()) return xdg / "tavro" / "user.ini";
  if (auto home = HomeDirectory()) return *home / ".config" / "tavro" / "user.ini";
  return std::nullopt;
}

}  // namespace tavro::prf
