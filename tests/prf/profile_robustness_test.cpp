// Files the profile did not write itself, writes that cannot happen, a
// writer killed half-way and writers racing: nothing crashes, and nothing
// that was in the file is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <random>
#include <string>

#include "platform/prf/atomic_file.h"
#include "platform/prf/user_profile.h"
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

int TemporariesIn(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    n += e.path().filename().string().starts_with(".user.ini.tmp-");
  return n;
}

// A writer killed just before it renames its finished file into place, as
// a crash would stop it; true when it died that way.
bool KillAWriterBeforeItsRename() {
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    SetBeforeRenameHookForTesting([] { ::raise(SIGKILL); });
    Write("PM_National", "iTime", "1");
    ::_exit(0);  // not reached: the hook kills the writer
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What a forked child did: its exit code (-1 when it died) and its stderr.
struct ChildRun {
  int exitCode = -1;
  std::string stderrText;
};

// Runs body in a child process, as the user uid when that is not who we
// are (only root can do that), and returns what it did.
ChildRun RunChild(uid_t uid, const std::function<int()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], 2);
    if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(99);
    ::_exit(body());
  }
  ::close(pipeFds[1]);
  ChildRun run;
  char buf[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) run.stderrText.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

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

TEST_F(ProfileRobustness, NoWriteMakesTheFileLargerThanTheReaderTakes) {
  // Just under the limit, in long comment lines.
  std::string text = "[A]\nk=v\n";
  const std::string filler = ";" + std::string(4094, 'x') + "\n";
  while (text.size() + filler.size() <= UserProfile::kMaxBytes - 16) text += filler;
  text += std::string(UserProfile::kMaxBytes - 16 - text.size() - 1, ';') + "\n";
  ASSERT_EQ(text.size(), UserProfile::kMaxBytes - 16);
  WriteFile(profile(), text);
  ASSERT_EQ(Query("A", "k"), "v");

  EXPECT_FALSE(Write("A", "long", std::string(64, 'y').c_str())) << "past the limit";
  EXPECT_EQ(std::filesystem::file_size(profile()), text.size());
  EXPECT_EQ(Query("A", "k"), "v");
  EXPECT_EQ(Query("A", "long"), "<none>");
  // A change that keeps within the limit is made, and read back.
  EXPECT_TRUE(Write("A", "k", "w"));
  EXPECT_EQ(Query("A", "k"), "w");
  EXPECT_EQ(ReadFile(profile()).size(), text.size());
}

TEST_F(ProfileRobustness, TheFileIsReadAgainOnlyWhenItChanged) {
  WriteFile(profile(), "[A]\nk=1\nl=2\n");
  const std::uint64_t start = WholeFileReadsForTesting();
  auto reads = [&] { return WholeFileReadsForTesting() - start; };
  EXPECT_EQ(Query("A", "k"), "1");
  EXPECT_EQ(Query("A", "l"), "2");
  EXPECT_EQ(Query("B", "k"), "<none>");
  EXPECT_EQ(reads(), 1u) << "queries of an unchanged file";
  // Our own save leaves the kept document current.
  EXPECT_TRUE(Write("A", "k", "3"));
  EXPECT_EQ(Query("A", "k"), "3");
  EXPECT_EQ(reads(), 1u) << "after our own save";
  // Another program's change is read once.
  WriteFile(profile(), "[A]\nk=another\n");
  EXPECT_EQ(Query("A", "k"), "another");
  EXPECT_EQ(Query("A", "l"), "<none>");
  EXPECT_EQ(reads(), 2u) << "after another program's change";
}

TEST_F(ProfileRobustness, AChangeByAnotherProgramIsSeenAtTheNextQuery) {
  struct Change {
    const char* how;
    std::function<void(const std::filesystem::path&)> change;
    const char* expected;
  };
  auto setTimes = [](const std::filesystem::path& p, timespec t) {
    timespec both[2] = {t, t};
    ::utimensat(AT_FDCWD, p.c_str(), both, 0);
  };
  const Change changes[] = {
      {"renamed over it, same size and time",
       [&](const std::filesystem::path& p) {
         struct stat st {};
         ::stat(p.c_str(), &st);
         WriteFile(p.string() + ".new", "[A]\nk=2\n");
         setTimes(p.string() + ".new", st.st_mtim);
         std::filesystem::rename(p.string() + ".new", p);
       },
       "2"},
      {"rewritten in place, same size, old time put back",
       [&](const std::filesystem::path& p) {
         struct stat st {};
         ::stat(p.c_str(), &st);
         WriteFile(p, "[A]\nk=3\n");
         setTimes(p, st.st_mtim);
       },
       "3"},
      {"rewritten in place, same size, a second later",
       [&](const std::filesystem::path& p) {
         struct stat st {};
         ::stat(p.c_str(), &st);
         WriteFile(p, "[A]\nk=4\n");
         setTimes(p, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec});
       },
       "4"},
      {"grown", [](const std::filesystem::path& p) { WriteFile(p, "[A]\nk=grown\n"); }, "grown"},
      {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, "<none>"},
      {"a folder in its place",
       [](const std::filesystem::path& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       "<none>"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove_all(profile());
    WriteFile(profile(), "[A]\nk=1\n");
    ASSERT_EQ(Query("A", "k"), "1");
    c.change(profile());
    EXPECT_EQ(Query("A", "k"), c.expected);
  }
}

TEST_F(ProfileRobustness, TheFilesPermissionsDecideWhetherASaveHappens) {
  // Root passes every permission check, so the ordinary user's cases run
  // as nobody where we are root; the cases of two users need root.
  const bool root = ::geteuid() == 0;
  const uid_t user = root ? 65534 : ::geteuid();
  constexpr uid_t kOtherUser = 12345;
  std::filesystem::permissions(dir(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_exec);
  struct Case {
    const char* name;
    bool byRoot;      // the writer is root, else the user
    bool otherOwner;  // the file and its folder belong to somebody else than the user
    mode_t fileMode;
    mode_t folderMode;
    bool saved;
    bool saidWhy;  // one line on stderr, for both saves
  };
  const Case cases[] = {
      {"a read-only file in a writable folder", false, false, 0444, 0755, false, false},
      {"a read-only file, saved by root", true, false, 0444, 0755, false, false},
      {"a writable file in a read-only folder", false, false, 0644, 0555, true, true},
      {"an ordinary file", false, false, 0644, 0755, true, false},
      {"root saving the user's file", true, false, 0640, 0750, true, false},
      {"the user saving another user's shared file", false, true, 0666, 0777, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.byRoot || c.otherOwner) && !root) continue;
    std::filesystem::path folder = dir() / ("case" + std::to_string(n++));
    std::filesystem::create_directory(folder);
    std::filesystem::path file = folder / "user.ini";
    WriteFile(file, "[Other]\nkeep=me\n[A]\nk=old\n");
    const uid_t owner = c.otherOwner ? kOtherUser : user;
    ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
    ASSERT_EQ(::chown(file.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    useProfile(file);

    ChildRun run = RunChild(c.byRoot ? 0 : user,
                            [] { return (Write("A", "k", "new") ? 1 : 0) | (Write("A", "l", "2") ? 2 : 0); });
    EXPECT_EQ(run.exitCode, c.saved ? 3 : 0);
    EXPECT_EQ(ReadFile(file), c.saved ? "[Other]\nkeep=me\n[A]\nk=new\nl=2\n" : "[Other]\nkeep=me\n[A]\nk=old\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner) << "the file keeps its owner";
    EXPECT_EQ(st.st_gid, owner) << "and its group";
    EXPECT_EQ(st.st_mode & 07777, c.fileMode) << "and its permissions";
    EXPECT_EQ(TemporariesIn(folder), 0);
    auto lines = std::count(run.stderrText.begin(), run.stderrText.end(), '\n');
    EXPECT_EQ(lines, c.saidWhy ? 1 : 0) << run.stderrText;
    if (c.saidWhy) {
      EXPECT_NE(run.stderrText.find(file.string()), std::string::npos) << run.stderrText;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
}

TEST_F(ProfileRobustness, AWriterKilledBeforeTheRenameLeavesTheOldProfileWhole) {
  ASSERT_TRUE(Write("Other", "keep", "me"));
  ASSERT_TRUE(Write("PM_National", "iTime", "0"));
  const std::string before = text();

  ASSERT_TRUE(KillAWriterBeforeItsRename());
  EXPECT_EQ(text(), before);
  EXPECT_EQ(TemporariesIn(dir()), 1);  // the dead writer's complete, unrenamed file
  // The next writer clears it away and works as usual.
  ASSERT_TRUE(Write("PM_National", "iTime", "2"));
  EXPECT_EQ(TemporariesIn(dir()), 0);
  EXPECT_EQ(Query("Other", "keep"), "me");
  EXPECT_EQ(Query("PM_National", "iTime"), "2");
}

TEST_F(ProfileRobustness, WhatAKilledWriterLeftGoesWhenTheProfileIsNextOpened) {
  WriteFile(profile(), "[Other]\nkeep=me\n");
  ASSERT_TRUE(KillAWriterBeforeItsRename());
  ASSERT_EQ(TemporariesIn(dir()), 1);
  // This process opens the profile for the first time: a query is enough.
  EXPECT_EQ(Query("Other", "keep"), "me");
  EXPECT_EQ(TemporariesIn(dir()), 0);
  EXPECT_EQ(text(), "[Other]\nkeep=me\n");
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
