// Registered window classes by name. Public classes (WC_FRAME and the like)
// are small integers cast to a pointer; they are told apart from names by
// value and never dereferenced.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "pm/types.h"

namespace tavro::win {

// A class style of the platform's own: windows of the class let the pointer
// through to what lies beneath them (statics, as PM's do).
inline constexpr ULONG kClassPointerTransparent = 0x80000000UL;

struct WindowClass {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  USHORT cbWindowData = 0;
};

// The registry key of a class given as PM gives it: a name, or a public
// class atom. Empty for a null pointer.
std::string ClassKey(PCSZ pszClass);

class ClassRegistry {
 public:
  // A class registered again replaces the earlier registration; windows
  // already created keep the procedure they were created with.
  void add(WindowClass cls) { classes_[cls.name] = std::move(cls); }
  const WindowClass* find(const std::string& key) const {
    auto it = classes_.find(key);
    return it == classes_.end() ? nullptr : &it->second;
  }
  void clear() { classes_.clear(); }

 private:
  std::map<std::string, WindowClass> classes_;
};

}  // namespace tavro::win
