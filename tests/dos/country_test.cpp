// Country information from the POSIX locale: the locales the national
// settings are checked with, the C locale and locales that do not exist, the
// order in which the locale variables count, and the conventions read from
// strftime formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/dos/locale_formats.h"
#include "support/locales.h"
#include "pm/pm.h"

namespace tavro::dos {
namespace {

// Clears every locale variable for the test, then restores them.
class LocaleEnv : public ::testing::Test {
 protected:
  // The position in this list is also the slot in saved_, so SetUp and TearDown stay paired
  // whatever the order.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LANG"};
  void SetUp() override {
    TAVRO_SKIP_WITHOUT_LOCALES("en_US.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8");
    for (const char* v : kVariables) {
      // The value is copied into a std::string before unsetenv, since the pointer from getenv need
      // not stay valid once the environment changes.
      if (const char* old = std::getenv(v)) saved_[Index(v)] = old;
      ::unsetenv(v);
    }
  }
  void TearDown() override {
    for (const char* v : kVariables) {
      // An empty optional means the variable was not set at all, which is kept apart from one that
      // was set to an empty string.
      if (saved_[Index(v)]) {
        ::setenv(v, saved_[Index(v)]->c_str(), 1);
      } else {
        ::unsetenv(v);
      }
    }
  }
  static void Set(const char* variable, const char* value) { ::setenv(variable, value, 1); }

 private:
  // Compares the text, not the pointers. A name outside kVariables would land on slot 0, the one
  // for LC_ALL, so pass only names from that list.
  static std::size_t Index(const char* v) {
    for (std::size_t i = 0; i < std::size(kVariables); ++i)
      if (std::strcmp(kVariables[i], v) == 0) return i;
    return 0;
  }
  std::optional<std::string> saved_[std::size(kVariables)];
};

// Both numbers start at 0xFFFF, so a count of 0 after a failed query shows that the call wrote it.
struct Info {
  USHORT rc = 0xFFFF;
  USHORT cb = 0xFFFF;
  COUNTRYINFO ci{};
};

// Country 0 asks for the locale's own country. The record behind the call is full size even when
// cbBuf is smaller, so a test can look at the bytes past the stated length.
Info Query(USHORT country = 0, USHORT cbBuf = sizeof(COUNTRYINFO)) {
  Info r;
  // Filler that shows which bytes the call wrote: an untouched USHORT reads 0xEEEE and an
  // untouched char 0xEE.
  std::memset(&r.ci, 0xEE, sizeof r.ci);
  COUNTRYCODE cc{country, 0};
  r.rc = DosGetCtryInfo(cbBuf, &cc, &r.ci, &r.cb);
  return r;
}

using Country = LocaleEnv;

TEST_F(Country, FilledFromTheLocalesOfTheNationalSettings) {
  struct Case {
    const char* locale;
    USHORT country;
    // 0 is month-day-year, 1 day-month-year, 2 year-month-day.
    USHORT dateFmt;
    char dateSep;
    char timeSep;
    // 0 is the 12-hour clock, 1 the 24-hour clock.
    UCHAR timeFmt;
    char decimal;
  };
  const Case cases[] = {
      {"en_US.UTF-8", 1, 0, '/', ':', 0, '.'},
      {"en_GB.UTF-8", 44, 1, '/', ':', 1, '.'},
      {"de_DE.UTF-8", 49, 1, '.', ':', 1, ','},
      {"ja_JP.UTF-8", 81, 2, '/', ':', 1, '.'},
  };
  for (const auto& c : cases) {
    Set("LANG", c.locale);
    Info r = Query();
    // Fatal, because after a failed call the fields below would hold only filler.
    ASSERT_EQ(r.rc, NO_ERROR) << c.locale << " (the set-up script generates it)";
    EXPECT_EQ(r.cb, sizeof(COUNTRYINFO));
    EXPECT_EQ(r.ci.country, c.country) << c.locale;
    EXPECT_EQ(r.ci.codepage, 1208) << c.locale;
    EXPECT_EQ(r.ci.fsDateFmt, c.dateFmt) << c.locale;
    EXPECT_STREQ(r.ci.szDateSeparator, std::string(1, c.dateSep).c_str()) << c.locale;
    EXPECT_STREQ(r.ci.szTimeSeparator, std::string(1, c.timeSep).c_str()) << c.locale;
    EXPECT_EQ(r.ci.fsTimeFmt, c.timeFmt) << c.locale;
    EXPECT_EQ(r.ci.szDecimal[0], c.decimal) << c.locale;
    EXPECT_EQ(r.ci.szDecimal[1], '\0');
    // The list separator must differ from the decimal mark: German writes 1,5 and so parts its
    // items with a semicolon.
    EXPECT_EQ(r.ci.szDataSeparator[0], c.decimal == ',' ? ';' : ',') << c.locale;
    // Zero here means the reserved part was cleared, as the filler would read 0xEE.
    EXPECT_EQ(r.ci.abReserved1[0], 0);
  }
}

TEST_F(Country, CurrencyFieldsFollowTheLocale) {
  Set("LANG", "en_US.UTF-8");
  Info us = Query();
  EXPECT_STREQ(us.ci.szCurrency, "$");
  EXPECT_EQ(us.ci.fsCurrencyFmt, 0);  // before the amount, no space
  EXPECT_EQ(us.ci.cDecimalPlace, 2);
  EXPECT_STREQ(us.ci.szThousandsSeparator, ",");
  Set("LANG", "de_DE.UTF-8");
  Info de = Query();
  EXPECT_STREQ(de.ci.szCurrency, "\xe2\x82\xac");  // the euro sign in UTF-8
  EXPECT_EQ(de.ci.fsCurrencyFmt, 1 | 2);           // after the amount, with a space
  EXPECT_STREQ(de.ci.szThousandsSeparator, ".");
  Set("LANG", "ja_JP.UTF-8");
  // Yen amounts have no decimal places.
  EXPECT_EQ(Query().ci.cDecimalPlace, 0);
}

TEST_F(Country, NotFilledForTheCLocaleOrALocaleThatDoesNotExist) {
  const char* countryless[] = {"C", "POSIX", "C.UTF-8", "C.utf8", "fr_FR.NO-SUCH-CODESET", "zz_ZZ.UTF-8", "en"};
  for (const char* name : countryless) {
    Set("LANG", name);
    Info r = Query();
    EXPECT_NE(r.rc, NO_ERROR) << name;
    EXPECT_EQ(r.cb, 0) << name;
    EXPECT_EQ(r.ci.country, 0xEEEE) << name;  // the record is left alone
  }
  ::unsetenv("LANG");  // no locale variable at all is the C locale
  EXPECT_NE(Query().rc, NO_ERROR);
}

TEST_F(Country, LcAllThenLcTimeThenLang) {
  Set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(Query().ci.country, 49);
  Set("LC_TIME", "en_GB.UTF-8");
  EXPECT_EQ(Query().ci.country, 44);
  Set("LC_ALL", "");  // empty counts as unset
  EXPECT_EQ(Query().ci.country, 44);
  Set("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(Query().ci.country, 81);
  // A C locale in LC_ALL ends the search: the query fails although LC_TIME and LANG still name
  // usable locales.
  Set("LC_ALL", "C");
  EXPECT_NE(Query().rc, NO_ERROR);
  // Numbers follow LC_NUMERIC while the dates follow LC_TIME.
  ::unsetenv("LC_ALL");
  // LC_TIME is still en_GB from above, so country 44 together with a decimal comma shows the two
  // categories being read separately.
  Set("LC_NUMERIC", "de_DE.UTF-8");
  Info r = Query();
  EXPECT_EQ(r.ci.country, 44);
  EXPECT_STREQ(r.ci.szDecimal, ",");
}

TEST_F(Country, AskedForByCountryCodeOrCutToTheBuffer) {
  // Under the C locale a query for country 0 fails, so the German record below can come only from
  // the code 49.
  Set("LANG", "C");
  Info de = Query(49);
  ASSERT_EQ(de.rc, NO_ERROR);
  EXPECT_EQ(de.ci.country, 49);
  EXPECT_STREQ(de.ci.szDateSeparator, ".");
  EXPECT_NE(Query(999).rc, NO_ERROR);

  Set("LANG", "en_GB.UTF-8");
  // Six bytes hold exactly the three leading USHORTs, country, codepage and fsDateFmt; szCurrency
  // starts right after them.
  Info cut = Query(0, 6);
  EXPECT_EQ(cut.rc, ERROR_NLS_TABLE_TRUNCATED);
  EXPECT_EQ(cut.cb, 6);
  EXPECT_EQ(cut.ci.country, 44);
  EXPECT_EQ(cut.ci.fsDateFmt, 1);
  // Without the cast a signed char would compare as -18, not 238.
  EXPECT_EQ(static_cast<unsigned char>(cut.ci.szCurrency[0]), 0xEE);  // beyond the buffer: untouched

  COUNTRYCODE cc{0, 0};
  COUNTRYINFO ci;
  // The country code and the record are required, while the pointer for the returned length may be
  // null.
  EXPECT_NE(DosGetCtryInfo(sizeof ci, nullptr, &ci, nullptr), NO_ERROR);
  EXPECT_NE(DosGetCtryInfo(sizeof ci, &cc, nullptr, nullptr), NO_ERROR);
  EXPECT_EQ(DosGetCtryInfo(sizeof ci, &cc, &ci, nullptr), NO_ERROR);
}

TEST(LocaleFormats, DateOrderAndSeparatorFromDFmt) {
  struct Case {
    const char* fmt;
    DateOrder order;
    char separator;
  };
  // Flags and the E and O modifiers do not disturb the order. A separator that is not one
  // single-byte character becomes a slash, and a format without fields gives month-day-year.
  const Case cases[] = {
      {"%m/%d/%Y", DateOrder::MonthDayYear, '/'},
      {"%d/%m/%y", DateOrder::DayMonthYear, '/'},
      {"%d.%m.%Y", DateOrder::DayMonthYear, '.'},
      {"%Y-%m-%d", DateOrder::YearMonthDay, '-'},
      {"%F", DateOrder::YearMonthDay, '-'},
      {"%D", DateOrder::MonthDayYear, '/'},
      {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%d\xe6\x97\xa5", DateOrder::YearMonthDay, '/'},  // 年 月 日
      {"%e %b %Y", DateOrder::DayMonthYear, ' '},
      {"%-d/%-m/%Y", DateOrder::DayMonthYear, '/'},
      {"%Od.%Om.%EY", DateOrder::DayMonthYear, '.'},
      {"%Y. %m. %d.", DateOrder::YearMonthDay, '/'},  // two characters between: no single mark
      {"", DateOrder::MonthDayYear, '/'},
      {"%", DateOrder::MonthDayYear, '/'},
  };
  for (const auto& c : cases) {
    DateConvention d = DateConventionOf(c.fmt);
    EXPECT_EQ(d.order, c.order) << c.fmt;
    EXPECT_EQ(d.separator, c.separator) << c.fmt;
  }
}

TEST(LocaleFormats, ClockAndSeparatorFromTFmt) {
  struct Case {
    const char* fmt;
    // An input, passed along with the format; the two fields after it are the expected results.
    bool hasAm;
    bool twelveHour;
    char separator;
  };
  const Case cases[] = {
      {"%r", true, true, ':'},
      {"%I:%M:%S %p", true, true, ':'},
      {"%l:%M %p", true, true, ':'},
      {"%I:%M:%S", false, false, ':'},  // no indicator to tell morning from afternoon
      {"%T", true, false, ':'},
      {"%H.%M.%S", false, false, '.'},
      {"%H\xe6\x99\x82%M\xe5\x88\x86%S\xe7\xa7\x92", true, false, ':'},  // 時 分 秒
      {"%k:%M", false, false, ':'},
      {"", true, false, ':'},
  };
  for (const auto& c : cases) {
    TimeConvention t = TimeConventionOf(c.fmt, c.hasAm);
    EXPECT_EQ(t.twelveHour, c.twelveHour) << c.fmt;
    EXPECT_EQ(t.separator, c.separator) << c.fmt;
  }
}

}  // namespace
}  // namespace tavro::dos
