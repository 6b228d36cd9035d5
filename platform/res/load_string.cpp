// WinLoadString: a string of the executable's string table.
#include <algorithm>
#include <cstring>

#include "platform/base/error.h"
#include "platform/res/resources.h"
#include "platform/res/string_format.h"
#include "pm/win.h"

SHORT APIENTRY WinLoadString(HAB, HMODULE hmod, USHORT id, SHORT cchMax, PSZ pchBuffer) {
  using namespace tavro::res;
  if (!pchBuffer || cchMax <= 0) {
    tavro::SetLastError(PMERR_INVALID_PARAMETER);
    return 0;
  }
  // Done before the lookup, so a missing resource still leaves the caller an empty string.
  pchBuffer[0] = '\0';
  // Only hmod 0 is looked up; another module ends as not found.
  auto bundle = hmod == 0 ? ParseStringBundle(Find(Type::StringTable, StringBundleId(id))) : std::nullopt;
  if (!bundle) {
    tavro::SetLastError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  const std::string& text = bundle->strings[id % kStringsPerBundle];
  // One byte is kept for the terminator: with cchMax 5, "Cancel" becomes "Canc" and 4 is returned.
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchMax - 1));
  std::memcpy(pchBuffer, text.data(), n);
  pchBuffer[n] = '\0';
  return static_cast<SHORT>(n);
}
