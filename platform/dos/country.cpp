// DosGetCtryInfo from the POSIX locale in force.
//
// The locale is the first non-empty one of LC_ALL, LC_TIME and LANG (for the
// date and time conventions and the country), and of LC_ALL, LC_NUMERIC or
// LC_MONETARY and LANG for the number and currency fields. The information
// is filled (result 0) when that locale exists on the system and its name
// carries a territory of the table in country_table.h:
//   en_US.UTF-8  country 1, month-day-year, "/", ":", 12-hour clock
//   en_GB.UTF-8  country 44, day-month-year, "/", ":", 24-hour clock
//   de_DE.UTF-8  country 49, day-month-year, ".", ":", 24-hour clock
//   ja_JP.UTF-8  country 81, year-month-day, "/", ":", 24-hour clock
// It is not filled (ERROR_NLS_NO_COUNTRY_FILE) for the C and POSIX locales
// (C.UTF-8 too), which belong to no country, nor for a locale that is not
// installed or names no known territory: the caller then uses its own
// built-in defaults rather than conventions nobody chose.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dos/country_table.h"
#include "platform/dos/locale_formats.h"
#include "pm/dos.h"

namespace {

using tavro::dos::Territory;

std::string LocaleNameFor(const char* category) {
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

// "language[_territory][.codeset][@modifier]" -> "territory".
std::string_view TerritoryOf(std::string_view name) {
  std::size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view rest = name.substr(underscore + 1);
  return rest.substr(0, rest.find_first_of(".@"));
}

bool IsCountryless(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@");
}

// A POSIX locale opened for some categories, closed with the object.
class Locale {
 public:
  Locale(int mask, const std::string& name) : handle_(newlocale(mask, name.c_str(), static_cast<locale_t>(0))) {}
  ~Locale() {
    if (handle_) freelocale(handle_);
  }
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;

  explicit operator bool() const { return handle_ != static_cast<locale_t>(0); }
  std::string_view info(nl_item item) const { return nl_langinfo_l(item, handle_); }
  // localeconv() of this locale.
  lconv conventions() const {
    locale_t previous = uselocale(handle_);
    lconv conv = *localeconv();
    uselocale(previous);
    return conv;
  }

 private:
  locale_t handle_;
};

// The IBM code page number of the locale's character set, 0 if it has none.
USHORT CodePageOf(std::string_view codeset) {
  std::string norm;
  for (char c : codeset)
    if (c != '-' && c != '_') norm.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  if (norm == "UTF8") return 1208;
  if (norm == "ISO88591") return 819;
  if (norm == "ISO885915") return 923;
  if (norm == "EUCJP") return 954;
  if (norm == "CP850" || norm == "IBM850") return 850;
  if (norm == "CP437" || norm == "IBM437") return 437;
  return 0;
}

// A one-character separator field: the character when it is single ASCII,
// a space for a wider one (such as a narrow no-break space), empty for none.
void CopySeparator(CHAR (&field)[2], std::string_view text) {
  field[0] = text.empty() ? '\0' : text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80 ? text[0] : ' ';
  field[1] = '\0';
}

// Up to four bytes and a null, never cutting a UTF-8 sequence in two.
void CopyCurrency(CHAR (&field)[5], std::string_view symbol) {
  std::size_t n = std::min<std::size_t>(symbol.size(), sizeof field - 1);
  while (n > 0 && n < symbol.size() && (static_cast<unsigned char>(symbol[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field, symbol.data(), n);
  field[n] = '\0';
}

void FillNumbers(COUNTRYINFO& info, const Locale& numeric) {
  lconv conv = numeric.conventions();
  CopySeparator(info.szDecimal, conv.decimal_point ? conv.decimal_point : ".");
  CopySeparator(info.szThousandsSeparator, conv.thousands_sep ? conv.thousands_sep : "");
  info.szDataSeparator[0] = info.szDecimal[0] == ',' ? ';' : ',';
  info.szDataSeparator[1] = '\0';
}

// Currency format bits: 1 the symbol follows the amount, 2 a space between
// them, 4 the symbol stands in place of the decimal separator.
void FillCurrency(COUNTRYINFO& info, const Locale& monetary) {
  lconv conv = monetary.conventions();
  std::string_view crncy = monetary.info(CRNCYSTR);  // "-$": before, "+kr": after, ".": in place of the radix
  CopyCurrency(info.szCurrency, crncy.empty() ? crncy : crncy.substr(1));
  UCHAR fmt = 0;
  if (conv.p_cs_precedes == 0) fmt |= 1;
  if (conv.p_sep_by_space == 1) fmt |= 2;
  if (crncy.starts_with('.')) fmt |= 4;
  info.fsCurrencyFmt = fmt;
  info.cDecimalPlace = conv.frac_digits >= 0 && conv.frac_digits < 10 ? static_cast<UCHAR>(conv.frac_digits) : 2;
}

// Numbers and currency follow their own categories when those name an
// installed locale of some country, else the time locale.
std::string OrTimeLocale(int mask, const std::string& name, const std::string& timeName) {
  if (!IsCountryless(name) && Locale(mask, name)) return name;
  return timeName;
}

// Fills info for the locale; false when it has no country or cannot be opened.
bool FillFromLocale(COUNTRYINFO& info, const std::string& timeName, const std::string& numericName,
                    const std::string& monetaryName) {
  if (IsCountryless(timeName)) return false;
  const Territory* territory = tavro::dos::FindTerritory(TerritoryOf(timeName));
  Locale time(LC_TIME_MASK | LC_CTYPE_MASK, timeName);
  if (!territory || !time) return false;

  info = COUNTRYINFO{};
  info.country = territory->country;
  info.codepage = CodePageOf(time.info(CODESET));
  auto date = tavro::dos::DateConventionOf(time.info(D_FMT));
  auto clock = tavro::dos::TimeConventionOf(time.info(T_FMT), !time.info(AM_STR).empty());
  info.fsDateFmt = static_cast<USHORT>(date.order);
  info.szDateSeparator[0] = date.separator;
  info.szTimeSeparator[0] = clock.separator;
  info.fsTimeFmt = clock.twelveHour ? 0 : 1;

  FillNumbers(info, Locale(LC_NUMERIC_MASK, OrTimeLocale(LC_NUMERIC_MASK, numericName, timeName)));
  constexpr int kMonetary = LC_MONETARY_MASK | LC_CTYPE_MASK;
  FillCurrency(info, Locale(kMonetary, OrTimeLocale(kMonetary, monetaryName, timeName)));
  return true;
}

}  // namespace

// COUNTRYCODE {0, 0} asks for the current country; another country code
// asks for that country's conventions (through the locale that speaks for
// it, when installed). The code page asked for is not converted to: the
// record tells the one in use.
USHORT APIENTRY DosGetCtryInfo(USHORT cbBuf, PCOUNTRYCODE pctryc, PCOUNTRYINFO pctryi, PUSHORT pcbCtryInfo) {
  if (!pctryc || !pctryi) return ERROR_INVALID_PARAMETER;
  COUNTRYINFO info{};
  bool filled = false;
  if (pctryc->country == 0) {
    filled = FillFromLocale(info, LocaleNameFor("LC_TIME"), LocaleNameFor("LC_NUMERIC"), LocaleNameFor("LC_MONETARY"));
  } else if (const Territory* t = tavro::dos::FindCountry(pctryc->country)) {
    std::string name = std::string(t->locale) + ".UTF-8";
    filled = FillFromLocale(info, name, name, name);
  }
  if (!filled) {
    if (pcbCtryInfo) *pcbCtryInfo = 0;
    return pctryc->country == 0 ? ERROR_NLS_NO_COUNTRY_FILE : ERROR_NLS_NO_CTRY_CODE;
  }
  USHORT n = std::min<USHORT>(cbBuf, sizeof info);
  std::memcpy(pctryi, &info, n);
  if (pcbCtryInfo) *pcbCtryInfo = n;
  return n < sizeof info ? ERROR_NLS_TABLE_TRUNCATED : NO_ERROR;
}
