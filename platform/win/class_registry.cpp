/*
 * Registers window classes with the desktop under a text key and copies a window's class name out
 * to the caller. Names and numeric atoms both become strings, so one map serves them.
 */
#include "platform/win/class_registry.h"

#include <cstdint>
#include <cstdio>

#include "platform/base/error.h"
#include "platform/test_support.h"
#include "platform/win/desktop.h"
#include "pm/win.h"

namespace tavro::win {

std::string ClassKey(PCSZ pszClass) {
  if (!pszClass) return {};
  auto value = reinterpret_cast<std::uintptr_t>(pszClass);
  // An atom has 0xFFFF in its upper half and must not be read as a string: 0xFFFF0003 becomes
  // "#3".
  if (value >= 0xFFFF0000u && value <= 0xFFFFFFFFu) {
    char atom[16];
    std::snprintf(atom, sizeof atom, "#%u", static_cast<unsigned>(value & 0xFFFF));
    return atom;
  }
  return pszClass;
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, USHORT cbWindowData) {
  if (detail::ShouldFail("WinRegisterClass")) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  if (!CheckHab(hab)) return FALSE;
  std::string key = ClassKey(pszClassName);
  if (key.empty() || !pfnWndProc) return SetLastError(PMERR_INVALID_PARAMETER), FALSE;
  Desk().classes.add({key, pfnWndProc, flStyle, cbWindowData});
  detail::RecordLifecycle("WinRegisterClass", 0, key);
  return TRUE;
}

SHORT APIENTRY WinQueryClassName(HWND hwnd, SHORT cchMax, PCH pch) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  if (!pch || cchMax <= 0) return SetLastError(PMERR_INVALID_PARAMETER), 0;
  // One byte is kept for the terminator: with cchMax 4, "Frame" is cut to "Fra" and 3 is returned.
  std::size_t n = std::min<std::size_t>(w->className.size(), static_cast<std::size_t>(cchMax - 1));
  w->className.copy(pch, n);
  pch[n] = 0;
  return static_cast<SHORT>(n);
}
