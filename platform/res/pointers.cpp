/*
 * Keeps the icons of the process in one growing table and hands out tagged handles to them. Loaded
 * and platform-made icons share the table, and nothing is removed from it, so an index keeps its
 * meaning.
 */
#include "platform/res/pointers.h"

#include <deque>

#include "platform/base/error.h"
#include "platform/res/resources.h"
#include "pm/win.h"

namespace tavro::res {

namespace {

// Pointer handles carry this tag above the table index so that no other
// kind of handle passes for one.
constexpr HPOINTER kPointerTag = 0x50000000;

struct LoadedPointer {
  std::uint16_t id;  // 0: made by the platform
  Icon icon;
};

std::deque<LoadedPointer>& Loaded() {
  // A deque, since push_back leaves its elements in place: icon pointers given out earlier stay
  // good.
  static std::deque<LoadedPointer> loaded;
  return loaded;
}

}  // namespace

const Icon* QueryPointer(HPOINTER hptr) {
  if ((hptr & 0xF0000000) != kPointerTag) return nullptr;
  // Handles hold the index plus one. A bare tag wraps to a huge index here and fails the bound
  // below.
  std::size_t index = (hptr & 0x0FFFFFFF) - 1;
  return index < Loaded().size() ? &Loaded()[index].icon : nullptr;
}

HPOINTER AddPointer(Icon icon) {
  Loaded().push_back({0, std::move(icon)});
  return kPointerTag | static_cast<HPOINTER>(Loaded().size());
}

}  // namespace tavro::res

HPOINTER APIENTRY WinLoadPointer(HWND, HMODULE hmod, USHORT idres) {
  using namespace tavro::res;
  auto& loaded = Loaded();
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (loaded[i].id == idres && idres != 0 && hmod == 0) return kPointerTag | static_cast<HPOINTER>(i + 1);
  auto icon = hmod == 0 ? ParseIcon(Find(Type::Pointer, idres)) : std::nullopt;
  if (!icon) {
    tavro::SetLastError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  loaded.push_back({idres, std::move(*icon)});
  return kPointerTag | static_cast<HPOINTER>(loaded.size());
}
