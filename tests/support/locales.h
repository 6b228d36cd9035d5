// Whether the locales a test compares are installed. ./test.sh generates
// them; elsewhere a missing one is a skip with its name, not a failure.
#pragma once

#include <locale.h>

#include <initializer_list>
#include <string>

namespace tavro::test {

// The first of `names` the C library cannot load, or "" when all load.
inline std::string MissingLocale(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    locale_t l = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (!l) return name;
    ::freelocale(l);
  }
  return {};
}

}  // namespace tavro::test

// Skips the current test, saying which locale is missing.
#define TAVRO_SKIP_WITHOUT_LOCALES(...)                                                      \
  if (std::string missing_ = ::tavro::test::MissingLocale({__VA_ARGS__}); !missing_.empty()) \
  GTEST_SKIP() << "locale " << missing_ << " is not installed (./test.sh generates it)"
