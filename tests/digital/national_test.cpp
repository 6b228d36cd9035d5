// TavroLoadNational reads "PM_National" from the user profile, with the
// country information of the POSIX locale as fallback. Each case loads in a
// child process of its own, so that the profile and the locale are read
// fresh from the environment the case sets up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/locales.h"
#include "tavro.h"

namespace {

struct NationalValues {
  USHORT f12Hour;
  SHORT fLeadingZero;
  CHAR szDateSep[2];
  CHAR szTimeSep[2];
  CHAR szAm[3];
  CHAR szPm[3];
  SHORT iDateOrder;
  SHORT sQueriedOrder;  // TavroQueryDateOrder in the same environment
};

struct NationalCase {
  const char* name;
  const char* locale;   // LC_ALL and LANG
  const char* profile;  // the user profile's text; nullptr: no profile file
  USHORT f12Hour;
  SHORT fLeadingZero;
  const char* dateSep;
  const char* timeSep;
  const char* am;
  const char* pm;
  SHORT iDateOrder;
};

void PrintTo(const NationalCase& c, std::ostream* os) { *os << c.name; }

// A locale for which no country information can be had.
constexpr const char* kNoCountry = "C";

const NationalCase kCases[] = {
    // No keys: the country information, else the built-in values.
    {"NoKeysNoCountry", kNoCountry, nullptr, 1, 0, "/", ":", "AM", "PM", 0},
    {"NoKeysNoCountryEmptyProfile", kNoCountry, "", 1, 0, "/", ":", "AM", "PM", 0},
    {"NoKeysUnitedStates", "en_US.UTF-8", nullptr, 1, 0, "/", ":", "AM", "PM", 0},
    {"NoKeysUnitedKingdom", "en_GB.UTF-8", nullptr, 0, 0, "/", ":", "am", "pm", 1},
    {"NoKeysGermany", "de_DE.UTF-8", nullptr, 0, 0, ".", ":", "", "", 1},
    {"KeysOfOtherApplicationsDoNotCount", "de_DE.UTF-8",
     "[PM_Other]\niTime=0\nsDate=-\ns1159=xx\niDate=2\n[pm_national]\niTime=0\n", 0, 0, ".", ":", "", "", 1},
    // Every key present: the profile wins over any country.
    {"AllKeysGermany", "de_DE.UTF-8",
     "[PM_National]\niTime=0\niLzero=1\nsDate=-\nsTime=.\ns1159=vm\ns2359=nm\niDate=2\n", 1, 1, "-", ".", "vm",
     "nm", 2},
    {"AllKeysNoCountry", kNoCountry,
     "[PM_National]\niTime=1\niLzero=-3\nsDate=.\nsTime=h\ns1159=a\ns2359=p\niDate=1\n", 0, -3, ".", "h", "a", "p",
     1},
    // Only 0 is the 12-hour clock.
    {"ITime0Germany", "de_DE.UTF-8", "[PM_National]\niTime=0\n", 1, 0, ".", ":", "", "", 1},
    {"ITime1", "en_US.UTF-8", "[PM_National]\niTime=1\n", 0, 0, "/", ":", "AM", "PM", 0},
    {"ITime2", "en_US.UTF-8", "[PM_National]\niTime=2\n", 0, 0, "/", ":", "AM", "PM", 0},
    {"ITimeMinus1", "en_US.UTF-8", "[PM_National]\niTime=-1\n", 0, 0, "/", ":", "AM", "PM", 0},
    // A date order out of range is stored as it is.
    {"IDate7", "en_GB.UTF-8", "[PM_National]\niDate=7\n", 0, 0, "/", ":", "am", "pm", 7},
    // Strings longer than their buffer are cut.
    {"CutStrings", "en_US.UTF-8", "[PM_National]\nsDate=-/\nsTime=::\ns1159=ABCD\ns2359=xyz\n", 1, 0, "-", ":",
     "AB", "xy", 0},
    // Only an absent key takes its default: the other indicator still comes
    // from the country.
    {"OneIndicatorSetUnitedKingdom", "en_GB.UTF-8", "[PM_National]\ns1159=vm\n", 0, 0, "/", ":", "vm", "pm", 1},
    {"EmptyIndicatorsSet", "en_US.UTF-8", "[PM_National]\ns1159=\"\"\ns2359=\n", 1, 0, "/", ":", "", "", 0},
    // A separator set but empty stays empty; the readout shows a blank.
    {"EmptySeparators", "en_US.UTF-8", "[PM_National]\nsDate=\nsTime=\"\"\n", 1, 0, "", "", "AM", "PM", 0},
};

class LoadNational : public ::testing::TestWithParam<NationalCase> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tavro-national-" + std::to_string(getpid()) + "-" + GetParam().name);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Loads in a child process and hands the values back through a pipe.
  NationalValues LoadInChild(const NationalCase& c) {
    std::string ini = (dir_ / "user.ini").string();
    if (c.profile) std::ofstream(ini) << c.profile;

    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      setenv("USER_INI", ini.c_str(), 1);
      setenv("LC_ALL", c.locale, 1);
      setenv("LANG", c.locale, 1);
      unsetenv("LC_TIME");
      // Every value must be replaced by the load, whatever it held.
      f12Hour = 7, fLeadingZero = 7, iDateOrder = 99;
      std::memset(szDateSep, 'Q', sizeof szDateSep);
      std::memset(szTimeSep, 'Q', sizeof szTimeSep);
      std::memset(szAm, 'Q', sizeof szAm);
      std::memset(szPm, 'Q', sizeof szPm);
      TavroLoadNational();
      NationalValues v;
      v.f12Hour = f12Hour, v.fLeadingZero = fLeadingZero, v.iDateOrder = iDateOrder;
      std::memcpy(v.szDateSep, szDateSep, 2), std::memcpy(v.szTimeSep, szTimeSep, 2);
      std::memcpy(v.szAm, szAm, 3), std::memcpy(v.szPm, szPm, 3);
      v.sQueriedOrder = TavroQueryDateOrder();
      _exit(write(fds[1], &v, sizeof v) == sizeof v ? 0 : 1);
    }
    close(fds[1]);
    NationalValues v{};
    EXPECT_EQ(read(fds[0], &v, sizeof v), (ssize_t)sizeof v);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return v;
  }

  std::filesystem::path dir_;
};

// A text buffer compared as the users see it: up to its null, which must
// lie within the buffer.
std::string Text(const CHAR* pch, size_t cb) {
  const void* end = std::memchr(pch, '\0', cb);
  return end ? std::string(pch) : std::string("<unterminated>");
}

TEST_P(LoadNational, ReplacesEveryValue) {
  const NationalCase& c = GetParam();
  TAVRO_SKIP_WITHOUT_LOCALES(c.locale);
  NationalValues v = LoadInChild(c);
  EXPECT_EQ(v.f12Hour, c.f12Hour);
  EXPECT_EQ(v.fLeadingZero, c.fLeadingZero);
  EXPECT_EQ(Text(v.szDateSep, 2), c.dateSep);
  EXPECT_EQ(Text(v.szTimeSep, 2), c.timeSep);
  EXPECT_EQ(Text(v.szAm, 3), c.am);
  EXPECT_EQ(Text(v.szPm, 3), c.pm);
  EXPECT_EQ(v.iDateOrder, c.iDateOrder);
  // The date-order rule on its own gives what the load stored.
  EXPECT_EQ(v.sQueriedOrder, c.iDateOrder);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadNational, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Date/Time dialog applies the date-order rule whenever it needs the
// order, so a changed setting counts at once there, while the national
// values keep what the last load read.
TEST(QueryDateOrder, ReadsTheSettingAfresh) {
  TAVRO_SKIP_WITHOUT_LOCALES("en_US.UTF-8");
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tavro-dateorder-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string ini = (dir / "user.ini").string();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("USER_INI", ini.c_str(), 1);
    setenv("LC_ALL", "en_US.UTF-8", 1);
    TavroLoadNational();
    SHORT sBefore = TavroQueryDateOrder();
    std::ofstream(ini) << "[PM_National]\niDate=2\n";
    SHORT sAfter = TavroQueryDateOrder();
    _exit(sBefore == 0 && sAfter == 2 && iDateOrder == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
