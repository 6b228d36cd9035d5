// WinLoadString: a string of the executable's string table.
#include <algorithm>

#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "platform/res/resource_text.h"
#include "platform/res/resources.h"
#include "platform/res/string_format.h"
#include "pm/win.h"

// Finds the bundle that holds the id, turns its string into text using the bundle's code page, and
// copies what fits into the caller's buffer.
SHORT APIENTRY WinLoadString(HAB, HMODULE hmod, USHORT id, SHORT cchMax, PSZ pchBuffer) {
  using namespace tavro::res;
  if (!pchBuffer || cchMax <= 0) {
    tavro::SetLastError(PMERR_INVALID_PARAMETER);
    return 0;
  }
  // Done before the lookup, so a missing resource leaves an empty string; the check above
  // guarantees room for this byte.
  pchBuffer[0] = '\0';
  // Any nonzero module handle ends as resource not found.
  auto bundle = hmod == 0 ? ParseStringBundle(Find(Type::StringTable, StringBundleId(id))) : std::nullopt;
  if (!bundle) {
    tavro::SetLastError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  std::string text = StringText(bundle->codepage, id, bundle->strings[id % kStringsPerBundle]);
  // A short buffer takes whole characters only.
  return static_cast<SHORT>(tavro::CopyUtf8Prefix(text, pchBuffer, static_cast<std::size_t>(cchMax)));
}
