/*
 * Turns window text into names and key bindings for a reader, and accessibles into object paths
 * and back. PathOf() and RefOfPath() must keep one format: the window in hex, then an optional
 * item and sub-item in decimal, the latter stored one higher.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/a11y/bridge.h"
#include "platform/base/case_fold.h"
#include "platform/base/utf8.h"

namespace tavro::a11y {

std::string AccessibleName(std::string_view windowText) {
  std::string plain;
  plain.reserve(windowText.size());
  for (std::size_t i = 0; i < windowText.size(); ++i) {
    if (windowText[i] == '~') {  // "~~" is a tilde
      // A lone tilde is dropped, even as the last character: "Save ~As" gives "Save As", "A~~B"
      // gives "A~B".
      if (i + 1 < windowText.size() && windowText[i + 1] == '~') plain += windowText[++i];
      continue;
    }
    plain += windowText[i];
  }
  // D-Bus refuses a string that is not UTF-8: a program may set any bytes.
  return TitleText(plain);
}

std::string MnemonicBinding(std::string_view windowText) {
  char32_t mnemonic = MnemonicOf(windowText);
  if (!mnemonic) return {};
  std::string binding = "<Alt>";
  AppendUtf8(binding, FoldCase(mnemonic));
  return binding;
}

std::string PathOf(const win::AccessibleRef& ref) {
  if (ref.hwnd == HWND_DESKTOP && ref.item < 0) return kRootPath;
  if (ref.hwnd == 0) return kNullPath;
  char path[96];
  // Without an item the path names the window itself. Otherwise the +1 keeps a sub of -1 from
  // putting a minus sign in the path: window 0x1a, item 2, sub -1 becomes "w1a_2_0".
  if (ref.item < 0)
    std::snprintf(path, sizeof path, "/org/a11y/atspi/accessible/w%lx", static_cast<unsigned long>(ref.hwnd));
  else
    std::snprintf(path, sizeof path, "/org/a11y/atspi/accessible/w%lx_%d_%d", static_cast<unsigned long>(ref.hwnd),
                  ref.item, ref.sub + 1);
  return path;
}

bool RefOfPath(const char* path, win::AccessibleRef& ref) {
  if (!path) return false;
  if (!std::strcmp(path, kRootPath)) return ref = {HWND_DESKTOP}, true;
  constexpr const char* kPrefix = "/org/a11y/atspi/accessible/w";
  std::size_t n = std::strlen(kPrefix);
  if (std::strncmp(path, kPrefix, n) != 0) return false;
  char* end = nullptr;
  unsigned long hwnd = std::strtoul(path + n, &end, 16);
  // No hex digit at all, or a value wider than 32 bits, is refused before the cast could cut it
  // short.
  if (end == path + n || hwnd > 0xFFFFFFFFul) return false;
  ref = {static_cast<HWND>(hwnd)};
  if (*end == 0) return true;
  int item = 0, sub = 0;
  if (std::sscanf(end, "_%d_%d", &item, &sub) != 2 || item < 0 || sub < 0) return false;
  ref.item = item;
  ref.sub = sub - 1;
  return true;
}

}  // namespace tavro::a11y
