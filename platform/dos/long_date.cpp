// DosQueryLongDate: the locale's own words for a date, through strftime in
// the user's LC_TIME, in the order the user's language writes a date.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <cstring>
#include <ctime>
#include <string>

#include "platform/res/catalogue.h"
#include "pm/dos.h"

namespace {

// Window text is UTF-8; a locale of another code set writes its words in
// that one.
std::string Utf8FromCodeset(const char* text, const char* codeset) {
  if (!codeset || !std::strcmp(codeset, "UTF-8") || !std::strcmp(codeset, "ANSI_X3.4-1968")) return text;
  iconv_t cd = iconv_open("UTF-8", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(std::strlen(text) * 4 + 1, '\0');
  char* in = const_cast<char*>(text);
  size_t inLeft = std::strlen(text);
  char* to = out.data();
  size_t toLeft = out.size() - 1;
  bool ok = iconv(cd, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return {};
  out.resize(out.size() - 1 - toLeft);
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
  // TRANSLATORS: a strftime format for the date a screen reader speaks
  // ("Tuesday 22 December 2026"): %A the weekday, %-d the day, %B the month,
  // %Y the year, in your language's order.
  const char* format = tavro::res::Tr("long date", "%A %-d %B %Y");
  char words[256];
  size_t n = 0;
  std::string text;
  if (locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", nullptr)) {
    n = strftime_l(words, sizeof words, format, &tm, loc);
    if (n) text = Utf8FromCodeset(words, nl_langinfo_l(CODESET, loc));
    freelocale(loc);
  } else {
    n = strftime(words, sizeof words, format, &tm);
    if (n) text = words;
  }
  if (n == 0 || text.empty() || text.size() + 1 > cbBuf) return ERROR_INVALID_PARAMETER;
  std::memcpy(pszDate, text.c_str(), text.size() + 1);
  return NO_ERROR;
}
