// The bridge's translations of outside words: window text into what a
// reader hears, object paths from the bus back into windows and menu items
// (a reader may send any path), and the long date the face speaks.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/a11y/bridge.h"
#include "pm/dos.h"

namespace tavro::a11y {
namespace {

TEST(AccessibleText, NamesDropTheMnemonicMarkerAndBecomeUtf8) {
  struct Case {
    const char* text;
    const char* name;
    const char* binding;
  } cases[] = {
      {"~Set", "Set", "<Alt>s"},
      {"T~oggle Frame Controls", "Toggle Frame Controls", "<Alt>o"},
      {"Cancel", "Cancel", ""},
      {"a~~b", "a~b", ""},      // a doubled marker is a tilde
      {"~", "", ""},            // a marker with nothing after it
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", ""},           // UTF-8 as it is
      {"~\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", "<Alt>\xC3\xA9"},  // a capital's binding is its small letter
      {"~\xD0\xA4\xD0\xB0", "\xD0\xA4\xD0\xB0", "<Alt>\xD1\x84"},  // Cyrillic
      {"a\x82" "b", "a\xEF\xBF\xBD" "b", ""},                         // a byte that is no UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccessibleName(c.text), c.name) << c.text;
    EXPECT_EQ(MnemonicBinding(c.text), c.binding) << c.text;
  }
}

TEST(AccessibleText, ObjectPathsRoundTripAndJunkIsRefused) {
  const win::AccessibleRef refs[] = {{HWND_DESKTOP}, {0x4B0001}, {0x4B0001, 0, -1}, {0x4B0001, 3, 7}};
  for (const win::AccessibleRef& r : refs) {
    win::AccessibleRef back;
    ASSERT_TRUE(RefOfPath(PathOf(r).c_str(), back)) << PathOf(r);
    EXPECT_TRUE(back == r) << PathOf(r);
  }
  EXPECT_EQ(PathOf({HWND_DESKTOP}), kRootPath);
  EXPECT_EQ(PathOf({0}), kNullPath);
  const char* junk[] = {nullptr, "", "/", "/org/a11y/atspi/accessible", "/org/a11y/atspi/accessible/w",
                        "/org/a11y/atspi/accessible/wzz", "/org/a11y/atspi/accessible/w10_-1_0",
                        "/org/a11y/atspi/accessible/w10_1", "/org/a11y/atspi/accessible/w10_1_-4",
                        "/org/a11y/atspi/accessible/x10", "/org/a11y/atspi/cache",
                        "/org/a11y/atspi/accessible/w1000000001"};  // no handle is that wide
  for (const char* path : junk) {
    win::AccessibleRef back;
    EXPECT_FALSE(RefOfPath(path, back)) << (path ? path : "null");
  }
}

// LC_TIME chooses the words; the record's fields, not the clock, the date.
// (The order is the catalogue's; these run with the English.)
TEST(LongDate, TheLocalesWordsInTheCodePageOfWindowText) {
  struct Case {
    const char* locale;
    const char* expected;
  } cases[] = {
      {"C.UTF-8", "Tuesday 22 December 2026"},
      {"en_GB.UTF-8", "Tuesday 22 December 2026"},
      {"de_DE.UTF-8", "Dienstag 22 Dezember 2026"},
  };
  DATETIME dt{10, 8, 0, 0, 22, 12, 2026, 0, 2};
  unsetenv("LC_ALL");  // it would outweigh LC_TIME
  for (const Case& c : cases) {
    setenv("LC_TIME", c.locale, 1);
    CHAR sz[64];
    ASSERT_EQ(DosQueryLongDate(&dt, sizeof sz, sz), NO_ERROR) << c.locale;
    EXPECT_STREQ(sz, c.expected) << c.locale;
  }
  // März, in UTF-8.
  setenv("LC_TIME", "de_DE.UTF-8", 1);
  DATETIME march{0, 0, 0, 0, 3, 3, 2026, 0, 2};
  CHAR sz[64];
  ASSERT_EQ(DosQueryLongDate(&march, sizeof sz, sz), NO_ERROR);
  EXPECT_STREQ(sz, "Dienstag 3 M\xC3\xA4rz 2026");
  unsetenv("LC_TIME");
}

TEST(LongDate, BadRecordsAndShortBuffersWriteNothing) {
  DATETIME good{10, 8, 0, 0, 22, 12, 2026, 0, 2};
  DATETIME bad[] = {{10, 8, 0, 0, 22, 13, 2026, 0, 2}, {10, 8, 0, 0, 0, 12, 2026, 0, 2},
                    {10, 8, 0, 0, 22, 12, 2026, 0, 7}};
  CHAR sz[8] = "keep";
  for (DATETIME& dt : bad) EXPECT_EQ(DosQueryLongDate(&dt, 64, sz), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQueryLongDate(&good, sizeof sz, sz), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQueryLongDate(nullptr, sizeof sz, sz), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQueryLongDate(&good, 0, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_STREQ(sz, "keep");
}

}  // namespace
}  // namespace tavro::a11y
