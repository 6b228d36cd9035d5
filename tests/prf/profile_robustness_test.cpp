// Files the profile did not write itself, writes that cannot happen, a
// writer killed half-way and writers racing: nothing crashes, and nothing
// that was in the file is lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <string>

#include "platform/prf/atomic_file.h"
#include "pm/pm.h"
#include "prf/profile_fixture.h"

namespace tavro::prf::testing {
namespace {

using ProfileRobustness = ProfileTest;

std::string Query(PCSZ app, PCSZ key) {
  char buf[64];
  PrfQueryProfileString(HINI_USERPROFILE, app, key, "<none>", buf, sizeof buf);
  return buf;
}

BOOL Write(PCSZ app, PCSZ key, PCSZ value) { return PrfWriteProfileString(HINI_USERPROFILE, app, key, value); }

TEST_F(ProfileRobustness, MalformedLinesAreSkippedOnReadAndKeptOnWrite) {
  const std::string original =
      "; written by hand\n"
      "orphan=before any section\n"
      "[PM_National]\n"
      "iTime = 1 \r\n"
      "no equals sign here\n"
      "sDate=hex:2f 0\n"     // truncated hex: skipped
      "sDate=\".\"\n"        // the first well-formed one counts
      "=no key\n"
      "\n"
      "[Broken\n"
      "iDate=2\n"            // below a broken header: belongs to no application
      "[TavroProgram 2.0]\n"
      "Preferences=hex:zz\n"
      "\n"
      "[Other]\n"
      "kept=yes\n";
  WriteFile(profile(), original);

  EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 0), 1);
  EXPECT_EQ(Query("PM_National", "sDate"), ".");
  EXPECT_EQ(Query("PM_National", "iDate"), "<none>");
  EXPECT_EQ(Query("Broken", "iDate"), "<none>");
  EXPECT_EQ(Query("", "orphan"), "<none>");
  BYTE b[46] = {0x0a, 0xff};
  USHORT cb = sizeof b;
  EXPECT_FALSE(WinQueryProfileData(0, "TavroProgram 2.0", "Preferences", b, &cb));

  ASSERT_TRUE(Write("PM_National", "iTime", "0"));
  ASSERT_TRUE(WinWriteProfileData(0, "TavroProgram 2.0", "Preferences", b, 2));
  ASSERT_TRUE(Write("PM_National", "iDate", "1"));
  EXPECT_EQ(text(),
            "; written by hand\n"
            "orphan=before any section\n"
            "[PM_National]\n"
            "iTime=0\n"
            "no equals sign here\n"
            "sDate=hex:2f 0\n"
            "sDate=\".\"\n"
            "=no key\n"
            "iDate=1\n"
            "\n"
            "[Broken\n"
            "iDate=2\n"
            "[TavroProgram 2.0]\n"
            "Preferences=hex:zz\n"
            "Preferences=hex:0a ff\n"
            "\n"
            "[Other]\n"
            "kept=yes\n");
}

TEST_F(ProfileRobustness, BinaryGarbageIsReadWithoutHarmAndKeptWhole) {
  std::mt19937 rng(4);
  std::string garbage(256 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(rng());
  garbage += "\n";
  WriteFile(profile(), garbage);
  EXPECT_EQ(Query("PM_National", "iTime"), "<none>");
  ASSERT_TRUE(Write("PM_National", "iTime", "0"));
  std::string after = text();
  EXPECT_EQ(after.substr(0, garbage.size()), garbage);
  EXPECT_EQ(after.substr(garbage.size()), "[PM_National]\niTime=0\n");
  EXPECT_EQ(Query("PM_National", "iTime"), "0");
}

TEST_F(ProfileRobustness, EmptyFileAndFileWithoutFinalNewline) {
  WriteFile(profile(), "");
  EXPECT_EQ(Query("A", "k"), "<none>");
  ASSERT_TRUE(Write("A", "k", "v"));
  EXPECT_EQ(text(), "[A]\nk=v\n");
  WriteFile(profile(), "[A]\nk=v");
  ASSERT_TRUE(Write("B", "k", "w"));
  EXPECT_EQ(text(), "[A]\nk=v\n[B]\nk=w\n");
}

TEST_F(ProfileRobustness, WhatCannotBeReadAsAFileIsNeitherReadNorReplaced) {
  // A folder in the profile's place.
  std::filesystem::create_directory(profile());
  WriteFile(profile() / "inside", "x");
  EXPECT_EQ(Query("A", "k"), "<none>");
  EXPECT_FALSE(Write("A", "k", "v"));
  EXPECT_EQ(ReadFile(profile() / "inside"), "x");
  std::filesystem::remove_all(profile());

  // A FIFO: the query must not hang waiting for a writer.
  ASSERT_EQ(::mkfifo(profile().c_str(), 0600), 0);
  EXPECT_EQ(Query("A", "k"), "<none>");
  EXPECT_FALSE(Write("A", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_fifo(profile()));
  std::filesystem::remove(profile());

  // Larger than any profile: refused, kept byte for byte.
  std::string huge = "[A]\nk=v\n" + std::string(17 << 20, 'x') + "\n";
  WriteFile(profile(), huge);
  EXPECT_EQ(Query("A", "k"), "<none>");
  EXPECT_FALSE(Write("A", "k", "w"));
  EXPECT_EQ(std::filesystem::file_size(profile()), huge.size());
}

TEST_F(ProfileRobustness, ALargeProfileIsReadAndWrittenWhole) {
  std::string big = "[Big]\n";
  for (int i = 0; i < 100000; ++i) big += "key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
  WriteFile(profile(), big);
  EXPECT_EQ(Query("Big", "key99999"), "value 99999");
  ASSERT_TRUE(Write("Small", "k", "v"));
  EXPECT_EQ(text(), big + "[Small]\nk=v\n");
}

TEST_F(ProfileRobustness, AnUnwritableLocationMakesTheWriteFail) {
  // A folder that cannot be made: a path component is a file.
  WriteFile(dir() / "file", "not a folder");
  useProfile(dir() / "file" / "user.ini");
  EXPECT_FALSE(Write("A", "k", "v"));
  EXPECT_EQ(Query("A", "k"), "<none>");
  // A file system that takes no files.
  useProfile("/proc/tavro-no-such-place/user.ini");
  EXPECT_FALSE(Write("A", "k", "v"));

  if (::geteuid() != 0) {  // permissions bind everybody but root
    std::filesystem::path ro = dir() / "readonly";
    std::filesystem::create_directory(ro);
    WriteFile(ro / "user.ini", "[A]\nk=old\n");
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    useProfile(ro / "user.ini");
    EXPECT_FALSE(Write("A", "k", "new"));
    EXPECT_EQ(Query("A", "k"), "old");
    std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
  }
}

TEST_F(ProfileRobustness, AWriterKilledBeforeTheRenameLeavesTheOldProfileWhole) {
  ASSERT_TRUE(Write("Other", "keep", "me"));
  ASSERT_TRUE(Write("PM_National", "iTime", "0"));
  const std::string before = text();

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetBeforeRenameHookForTesting([] { ::raise(SIGKILL); });
    Write("PM_National", "iTime", "1");
    ::_exit(0);  // not reached: the hook kills the writer
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  EXPECT_EQ(text(), before);
  auto temporaries = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir()))
      n += e.path().filename().string().starts_with(".user.ini.tmp-");
    return n;
  };
  EXPECT_EQ(temporaries(), 1);  // the dead writer's complete, unrenamed file
  // The next writer clears it away and works as usual.
  ASSERT_TRUE(Write("PM_National", "iTime", "2"));
  EXPECT_EQ(temporaries(), 0);
  EXPECT_EQ(Query("Other", "keep"), "me");
  EXPECT_EQ(Query("PM_National", "iTime"), "2");
}

TEST_F(ProfileRobustness, WritersRacingLoseNoEntries) {
  constexpr int kWriters = 4;
  constexpr int kKeys = 30;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool ok = true;
      std::string app = "Writer " + std::to_string(w);
      for (int k = 0; k < kKeys; ++k) {
        std::string key = "k" + std::to_string(k);
        std::string shared = std::to_string(w) + "-" + key;
        ok = Write(app.c_str(), key.c_str(), shared.c_str()) && ok;
        ok = Write("Shared", shared.c_str(), app.c_str()) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < kWriters; ++w) {
    std::string app = "Writer " + std::to_string(w);
    for (int k = 0; k < kKeys; ++k) {
      std::string key = "k" + std::to_string(k);
      std::string shared = std::to_string(w) + "-" + key;
      EXPECT_EQ(Query(app.c_str(), key.c_str()), shared);
      EXPECT_EQ(Query("Shared", shared.c_str()), app);
    }
  }
}

}  // namespace
}  // namespace tavro::prf::testing
