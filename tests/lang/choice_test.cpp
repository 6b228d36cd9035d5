// The language is chosen as for every gettext program: LANGUAGE (a list)
// when the messages' locale is not C, else LC_ALL, LC_MESSAGES, LANG; a
// territory falls back to its language; C, POSIX and a missing catalogue
// give the English. Choosing it never changes how numbers are read or
// written.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/res/catalogue.h"
#include "pm/dos.h"
#include "support/locales.h"

namespace tavro::res {
namespace {

// Each case sets locale variables in the process environment, has the language chosen, and judges
// the outcome by what a caller gets back from Tr or from the long date service. The environment
// and the catalogue folder are shared by the whole process, so the fixture puts both back after
// each test. The table covers the order of precedence, and the single tests cover a missing
// catalogue, number formats and dates. The last test needs no language, as it only fills
// placeholders.
enum class Speaks { English, German, Pseudo };

// An untranslated message comes back as its English source, which is how English is recognised.
// Whatever is neither "Cancel" nor "Abbrechen" counts as Pseudo, so an unexpected third
// translation is reported as Pseudo too.
Speaks Heard() {
  std::string cancel = Tr("message box button", "Cancel");
  if (cancel == "Cancel") return Speaks::English;
  if (cancel == "Abbrechen") return Speaks::German;
  return Speaks::Pseudo;
}

// One row of the table. The variables stand in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and
// a null pointer means unset, which is not the same as "C".
struct Choice {
  const char* why;
  const char* language;
  const char* all;
  const char* messages;
  const char* lang;
  Speaks speaks;
};

class LanguageChoice : public ::testing::TestWithParam<Choice> {
 protected:
  void SetUp() override { UseCatalogueFolder(TAVRO_LOCALE_DIR); }
  void TearDown() override {
    // What setenv changes outlives the test. The single tests set only one variable each, so a
    // leftover LC_ALL would outrank the LANG they rely on.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    UseCatalogueFolder(TAVRO_LOCALE_DIR);
  }
  static void Set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
};

TEST_P(LanguageChoice, FollowsTheGettextOrder) {
  const Choice& c = GetParam();
  // All four are set or removed for every row, so nothing inherited from the shell that runs the
  // tests can decide the answer. The language is chosen only once they are complete.
  Set("LANGUAGE", c.language);
  Set("LC_ALL", c.all);
  Set("LC_MESSAGES", c.messages);
  Set("LANG", c.lang);
  ChooseLanguageAgain();
  EXPECT_EQ(Heard(), c.speaks) << c.why;
}

constexpr const char* kDe = "de_DE.UTF-8";

// Most precedence rows set a lower variable that contradicts the higher one, so a wrong order
// changes the answer: LC_ALL=C over LC_MESSAGES=de_DE.UTF-8 must give English, and the reverse
// order would give German.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageChoice,
    ::testing::Values(Choice{"LANG alone", nullptr, nullptr, nullptr, kDe, Speaks::German},
                      Choice{"a territory falls back to its language", nullptr, nullptr, nullptr, "de_AT.UTF-8",
                             Speaks::German},
                      Choice{"nothing set", nullptr, nullptr, nullptr, nullptr, Speaks::English},
                      Choice{"C", nullptr, nullptr, nullptr, "C", Speaks::English},
                      Choice{"POSIX", nullptr, nullptr, nullptr, "POSIX", Speaks::English},
                      Choice{"LANGUAGE before LANG", "pseudo:de", nullptr, nullptr, kDe, Speaks::Pseudo},
                      Choice{"LANGUAGE's next entry when one has no catalogue", "xx:de", nullptr, nullptr, kDe,
                             Speaks::German},
                      Choice{"LANGUAGE is not heard under C", "de", nullptr, nullptr, "C", Speaks::English},
                      Choice{"LC_MESSAGES before LANG", nullptr, nullptr, kDe, "C", Speaks::German},
                      Choice{"LC_MESSAGES=C before LANG", nullptr, nullptr, "C", kDe, Speaks::English},
                      Choice{"LC_ALL before LC_MESSAGES", nullptr, "C", kDe, nullptr, Speaks::English},
                      Choice{"LC_ALL before LANG", nullptr, kDe, nullptr, "C", Speaks::German}));

TEST_F(LanguageChoice, NoCatalogueGivesTheEnglish) {
  // LANG asks for German, so the C locale is not the reason for the English.
  setenv("LANG", kDe, 1);
  UseCatalogueFolder("/nonexistent/tavro-locale");
  EXPECT_EQ(Heard(), Speaks::English);
  EXPECT_STREQ(Tr("time-date service", "System Clock"), "System Clock");
}

TEST_F(LanguageChoice, NumbersKeepTheirDecimalPointInAGermanLanguage) {
  setenv("LC_ALL", kDe, 1);
  ChooseLanguageAgain();
  // Without German in effect the checks below would pass trivially.
  ASSERT_EQ(Heard(), Speaks::German);
  // With a German LC_NUMERIC the decimal sign is a comma: strtod would stop at the point and
  // return 2, and snprintf would write "2,5".
  EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2.5");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  // A null locale only queries the category and changes nothing.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "C") << "formats follow LC_TIME through the country service";
}

// The face's words for a screen reader: the locale's names in the order
// the language writes a date.
TEST_F(LanguageChoice, TheLongDateIsInTheOrderOfTheLanguage) {
  struct Case {
    const char* lang;
    const char* expected;
  } cases[] = {
      {"de_DE.UTF-8", "Dienstag, 22. Dezember 2026"},
      {"ru_RU.UTF-8", "Вторник, 22 декабря 2026 г."},
      {"ja_JP.UTF-8", "2026年12月22日 火曜日"},
  };
  TAVRO_SKIP_WITHOUT_LOCALES("de_DE.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8");
  // Tuesday, 22 December 2026, 10:08. The last field is the weekday counted from Sunday as 0, so 2
  // is Tuesday.
  DATETIME dt{10, 8, 0, 0, 22, 12, 2026, 0, 2};
  for (const Case& c : cases) {
    setenv("LANG", c.lang, 1);
    ChooseLanguageAgain();
    // The size counts bytes, not characters: the Russian date has 27 characters but takes 42 bytes
    // in UTF-8.
    CHAR sz[96];
    ASSERT_EQ(DosQueryLongDate(&dt, sizeof sz, sz), NO_ERROR) << c.lang;
    EXPECT_STREQ(sz, c.expected) << c.lang;
  }
}

TEST(TextFilling, PlaceholdersTakeTheValuesInOrder) {
  EXPECT_EQ(Filled("%s: %s.", {"a", "b"}), "a: b.");
  EXPECT_EQ(Filled("%s and %s", {"one"}), "one and %s") << "a missing value leaves the placeholder";
  // A percent sign without an s after it is plain text, and the value left over is dropped.
  EXPECT_EQ(Filled("100%", {"x"}), "100%");
}

}  // namespace
}  // namespace tavro::res
