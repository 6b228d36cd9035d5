// The profile calls on a real file: round trips, the file's text, integers
// and strings with their defaults, sizes in and out, deletion, the path.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/prf/profile_path.h"
#include "pm/pm.h"
#include "prf/profile_fixture.h"

namespace tavro::prf::testing {
namespace {

using ProfileApi = ProfileTest;

// Runs the profile calls against a real file in a scratch folder and checks both what they return
// and, in many tests, the exact text they leave. The fixture points USER_INI at a file that does
// not exist yet, so the first successful write creates it. Strings go through two small wrappers
// for the user profile, while binary data goes through WinWriteProfileData and WinQueryProfileData
// directly, and both kinds of entry share one file. The last test uses no fixture and only checks
// how environment variables choose the path.
BOOL WriteString(PCSZ app, PCSZ key, PCSZ value) { return PrfWriteProfileString(HINI_USERPROFILE, app, key, value); }

// The buffer starts full of 0x55, so a missing terminator or a wrong count shows up. The returned
// count includes the null, so size must be at least 1 here: "AM" gives 3.
std::string QueryString(PCSZ app, PCSZ key, PCSZ def = "<default>", ULONG size = 64) {
  std::string buf(size, '\x55');
  ULONG n = PrfQueryProfileString(HINI_USERPROFILE, app, key, def, buf.data(), size);
  EXPECT_EQ(n, std::strlen(buf.c_str()) + 1);
  return buf.c_str();
}

TEST_F(ProfileApi, WritesTheSampleFileText) {
  const BYTE prefs[] = {1, 0, 2, 0, 0x0d, 0, 0, 0};
  ASSERT_TRUE(WriteString("PM_National", "iTime", "0"));
  ASSERT_TRUE(WriteString("PM_National", "sDate", "/"));
  ASSERT_TRUE(WinWriteProfileData(0, "TavroProgram 2.0", "Preferences", (PVOID)prefs, sizeof prefs));
  // The leading space forces quotes in the file, and the key joins its own section although
  // another section already follows it.
  ASSERT_TRUE(WriteString("PM_National", "s1159", " am"));
  EXPECT_EQ(text(),
            "[PM_National]\n"
            "iTime=0\n"
            "sDate=/\n"
            "s1159=\" am\"\n"
            "[TavroProgram 2.0]\n"
            "Preferences=hex:01 00 02 00 0d 00 00 00\n");
  // A second write of a key replaces its line where it stands.
  ASSERT_TRUE(WriteString("PM_National", "iTime", "1"));
  // 28 characters cover the 14 of the header line, the 8 of "iTime=1\n" and the 6 of "sDate=".
  EXPECT_EQ(text().substr(0, 28), "[PM_National]\niTime=1\nsDate=");
}

TEST_F(ProfileApi, BinaryDataRoundTripsWithSizeInAndOut) {
  std::array<BYTE, 46> record{};
  // The cast wraps the sum to a byte: 250, then 287 becomes 31, so high and low values both occur.
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<BYTE>(i * 37 + 250);
  ASSERT_TRUE(WinWriteProfileData(0, "TavroProgram 2.0", "Preferences", record.data(), record.size()));

  std::array<BYTE, 46> back{};
  USHORT cb = back.size();
  ASSERT_TRUE(WinQueryProfileData(0, "TavroProgram 2.0", "Preferences", back.data(), &cb));
  EXPECT_EQ(cb, 46);
  EXPECT_EQ(back, record);

  // A smaller buffer takes the first bytes only and says how many.
  std::array<BYTE, 8> small{};
  // cb is the buffer size going in and the byte count coming out, so it is set again before a call
  // that needs another size.
  cb = 4;
  ASSERT_TRUE(WinQueryProfileData(0, "TavroProgram 2.0", "Preferences", small.data(), &cb));
  EXPECT_EQ(cb, 4);
  EXPECT_EQ(std::memcmp(small.data(), record.data(), 4), 0);
  // record[4] is 142, so a copy running one byte too far would show here.
  EXPECT_EQ(small[4], 0);

  // Without a buffer the call tells the size.
  cb = 0;
  ASSERT_TRUE(WinQueryProfileData(0, "TavroProgram 2.0", "Preferences", nullptr, &cb));
  EXPECT_EQ(cb, 46);

  // A stored record shorter than asked for: success, and the bytes beyond stay.
  ASSERT_TRUE(WinWriteProfileData(0, "App", "Short", record.data(), 3));
  back.fill(0xEE);
  cb = 46;
  ASSERT_TRUE(WinQueryProfileData(0, "App", "Short", back.data(), &cb));
  EXPECT_EQ(cb, 3);
  EXPECT_EQ(back[3], 0xEE);

  // Empty data is an entry too.
  ASSERT_TRUE(WinWriteProfileData(0, "App", "Empty", record.data(), 0));
  cb = 46;
  EXPECT_TRUE(WinQueryProfileData(0, "App", "Empty", back.data(), &cb));
  EXPECT_EQ(cb, 0);
}

TEST_F(ProfileApi, MissingEntriesAndNamesAreCaseSensitive) {
  BYTE b[4] = {};
  USHORT cb = sizeof b;
  EXPECT_FALSE(WinQueryProfileData(0, "App", "Key", b, &cb));  // no file at all
  ASSERT_TRUE(WinWriteProfileData(0, "App", "Key", b, sizeof b));
  cb = sizeof b;
  EXPECT_FALSE(WinQueryProfileData(0, "app", "Key", b, &cb));
  EXPECT_FALSE(WinQueryProfileData(0, "App", "key", b, &cb));
  EXPECT_FALSE(WinQueryProfileData(0, "Other", "Key", b, &cb));
  EXPECT_FALSE(WinQueryProfileData(0, "App", "Key", b, nullptr));
  EXPECT_FALSE(WinQueryProfileData(0, nullptr, "Key", b, &cb));
  // The entry was there all along, so the refusals above come from the names and null arguments
  // alone.
  EXPECT_TRUE(WinQueryProfileData(0, "App", "Key", b, &cb));
}

TEST_F(ProfileApi, StringsRoundTripAndAreCutToTheBuffer) {
  // Each value strains the text format: empty, outer spaces, quote and backslash, bytes above 127,
  // a line break, and text that starts like binary data.
  const char* values[] = {"/", "", " padded ", "a\"b\\c", "caf\xc3\xa9", "line\nbreak", "hex:not binary"};
  for (const char* v : values) {
    ASSERT_TRUE(WriteString("PM_National", "s", v));
    EXPECT_EQ(QueryString("PM_National", "s"), v);
  }
  ASSERT_TRUE(WriteString("PM_National", "s1159", "AMPM"));
  // One byte of the size goes to the null: 3 leaves "AM", 2 leaves "A" and 1 leaves the empty
  // string.
  EXPECT_EQ(QueryString("PM_National", "s1159", "", 3), "AM");
  EXPECT_EQ(QueryString("PM_National", "s1159", "", 2), "A");
  EXPECT_EQ(QueryString("PM_National", "s1159", "", 1), "");
  EXPECT_EQ(QueryString("PM_National", "absent", "xyz", 3), "xy");  // the default is cut too
  EXPECT_EQ(QueryString("PM_National", "absent", nullptr), "");
  EXPECT_EQ(QueryString("Absent", "s1159"), "<default>");

  char untouched = 'u';
  // Called directly because QueryString expects at least the null to be counted, while a size of 0
  // must write nothing and return 0.
  EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "PM_National", "s1159", "", &untouched, 0), 0u);
  EXPECT_EQ(untouched, 'u');

  // Binary data read as a string ends at its first null, or at its end.
  const BYTE bytes[] = {'o', 'k', 0, 'x'};
  ASSERT_TRUE(WinWriteProfileData(0, "App", "Bin", (PVOID)bytes, 4));
  EXPECT_EQ(QueryString("App", "Bin"), "ok");
  // These two bytes hold no null, so the query has to supply the terminator itself.
  ASSERT_TRUE(WinWriteProfileData(0, "App", "Bin", (PVOID)bytes, 2));
  EXPECT_EQ(QueryString("App", "Bin"), "ok");
}

TEST_F(ProfileApi, IntegersAreSigned16BitWithTheirDefault) {
  struct Case {
    const char* text;
    SHORT value;
  };
  // Numbers from -32768 to 65535 are taken, and those above 32767 wrap: 65535 reads as -1.
  // Anything beyond, or with other text in it, gives the default, 99, which no valid case yields.
  const Case cases[] = {
      {"0", 0},        {"1", 1},         {"-1", -1},          {"+7", 7},          {" 12 ", 12},
      {"32767", 32767}, {"-32768", -32768}, {"65535", -1},     {"32768", -32768},
      {"65536", 99},   {"-32769", 99},   {"99999999999999", 99}, {"abc", 99},     {"12abc", 99},
      {"", 99},        {"-", 99},        {"1 2", 99},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteString("PM_National", "iTime", c.text));
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 99), c.value) << c.text;
  }
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", -5), -5);
  const BYTE digits[] = {'4', '2', 0};
  ASSERT_TRUE(WinWriteProfileData(0, "PM_National", "iDate", (PVOID)digits, 3));
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", -5), 42);
  // The same entry just read as 42 in the user profile, so the system profile does not fall back
  // to it.
  EXPECT_EQ(PrfQueryProfileInt(HINI_SYSTEMPROFILE, "PM_National", "iDate", -5), -5);
}

TEST_F(ProfileApi, NullValuesDeleteKeysAndNullKeysDeleteApplications) {
  ASSERT_TRUE(WriteString("A", "one", "1"));
  ASSERT_TRUE(WriteString("A", "two", "2"));
  ASSERT_TRUE(WriteString("B", "one", "b"));
  ASSERT_TRUE(WriteString("A", "one", nullptr));
  EXPECT_EQ(QueryString("A", "one"), "<default>");
  EXPECT_EQ(QueryString("A", "two"), "2");
  // A null key removes the header along with the keys, whereas deleting the last key by name, as
  // below, leaves an empty section.
  ASSERT_TRUE(WinWriteProfileData(0, "A", nullptr, nullptr, 0));
  EXPECT_EQ(text(), "[B]\none=b\n");
  ASSERT_TRUE(WinWriteProfileData(0, "B", "one", nullptr, 0));
  EXPECT_EQ(text(), "[B]\n");
}

TEST_F(ProfileApi, NamesThatCannotBeStoredAreRefusedAndChangeNothing) {
  ASSERT_TRUE(WriteString("A", "k", "v"));
  const std::string before = text();
  // An equals sign, a line break, a leading space or a bracket would make the line read back as
  // something else.
  EXPECT_FALSE(WriteString("A", "k=x", "v"));
  EXPECT_FALSE(WriteString("A", "two\nlines", "v"));
  EXPECT_FALSE(WriteString("A", " k", "v"));
  EXPECT_FALSE(WriteString("A", "[k]", "v"));
  EXPECT_FALSE(WriteString("A", "", "v"));
  EXPECT_FALSE(WriteString("", "k", "v"));
  EXPECT_FALSE(WriteString(nullptr, "k", "v"));
  EXPECT_FALSE(WriteString("A\nB", "k", "v"));
  EXPECT_FALSE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "A", "k", "w"));
  EXPECT_EQ(text(), before);
}

TEST_F(ProfileApi, MissingFoldersAreCreated) {
  useProfile(dir() / "deep" / "er" / "user.ini");
  ASSERT_TRUE(WriteString("A", "k", "v"));
  EXPECT_EQ(text(), "[A]\nk=v\n");
}

TEST_F(ProfileApi, ChangesByOtherProgramsAreSeenAtTheNextQuery) {
  ASSERT_TRUE(WriteString("PM_National", "iTime", "0"));
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 9), 0);
  // The new text has the same length as the old, so the file's size alone cannot reveal the
  // change.
  WriteFile(profile(), "[PM_National]\niTime=1\n");
  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 9), 1);
}

TEST_F(ProfileApi, WritesThroughASymbolicLink) {
  std::filesystem::path real = dir() / "dotfiles" / "tavro.ini";
  std::filesystem::create_directories(real.parent_path());
  WriteFile(real, "[Keep]\nk=v\n");
  // The relative target is resolved from the link's own folder. A save must update that target and
  // not put a new file in place of the link.
  std::filesystem::create_symlink("dotfiles/tavro.ini", dir() / "user.ini");
  ASSERT_TRUE(WriteString("A", "k", "w"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir() / "user.ini"));
  EXPECT_EQ(ReadFile(real), "[Keep]\nk=v\n[A]\nk=w\n");
}

TEST(ProfilePath, FollowsUserIniThenXdgThenHome) {
  ScopedEnv home("HOME", "/home/someone");
  {
    ScopedEnv ini("USER_INI", "/elsewhere/my.ini");
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(UserProfilePath(), std::filesystem::path("/elsewhere/my.ini"));
  }
  // Unset for the rest of the test, since the block above restored whatever the surrounding
  // environment had.
  ScopedEnv ini("USER_INI", nullptr);
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(UserProfilePath(), std::filesystem::path("/xdg/tavro/user.ini"));
  }
  {
    // A relative folder counts as unset, and so does the empty one below.
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(UserProfilePath(), std::filesystem::path("/home/someone/.config/tavro/user.ini"));
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", "");
  EXPECT_EQ(UserProfilePath(), std::filesystem::path("/home/someone/.config/tavro/user.ini"));
}

}  // namespace
}  // namespace tavro::prf::testing
