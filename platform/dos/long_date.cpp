// DosQueryLongDate: the locale's own words for a date, through strftime in
// the user's LC_TIME, turned into the code page of window text.
#include <locale.h>
#include <time.h>

#include <ctime>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/cp850.h"
#include "pm/dos.h"

namespace {

// The code page of window text, from UTF-8; what it cannot show becomes '?'.
std::string WindowTextFromUtf8(const char* utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    char32_t ch = *p;
    int extra = ch < 0x80 ? 0 : ch < 0xE0 ? 1 : ch < 0xF0 ? 2 : 3;
    if (extra) ch &= 0x3F >> extra;
    ++p;
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) ch = (ch << 6) | (*p & 0x3F);
    std::uint8_t b = tavro::Cp850FromUnicode(ch);
    out += b ? static_cast<char>(b) : '?';
  }
  return out;
}

}  // namespace

USHORT APIENTRY DosQueryLongDate(PDATETIME pdatetime, USHORT cbBuf, PSZ pszDate) {
  if (!pdatetime || !pszDate || cbBuf == 0 || pdatetime->month < 1 || pdatetime->month > 12 ||
      pdatetime->day < 1 || pdatetime->day > 31 || pdatetime->weekday > 6)
    return ERROR_INVALID_PARAMETER;
  std::tm tm{};
  tm.tm_mday = pdatetime->day;
  tm.tm_mon = pdatetime->month - 1;
  tm.tm_year = pdatetime->year - 1900;
  tm.tm_wday = pdatetime->weekday;
  char utf8[256];
  size_t n = 0;
  if (locale_t loc = newlocale(LC_TIME_MASK, "", nullptr)) {
    n = strftime_l(utf8, sizeof utf8, "%A %-d %B %Y", &tm, loc);
    freelocale(loc);
  } else {
    n = strftime(utf8, sizeof utf8, "%A %-d %B %Y", &tm);
  }
  if (n == 0) return ERROR_INVALID_PARAMETER;
  std::string text = WindowTextFromUtf8(utf8);
  if (text.size() + 1 > cbBuf) return ERROR_INVALID_PARAMETER;
  std::memcpy(pszDate, text.c_str(), text.size() + 1);
  return NO_ERROR;
}
