// Files the profile did not write itself, writes that cannot happen, a
// writer killed half-way and writers racing: nothing crashes, and nothing
// that was in the file is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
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
    int linesOnStderr;  // of the two saves: one for each that fails, one for the first made in place
  };
  const Case cases[] = {
      {"a read-only file in a writable folder", false, false, 0444, 0755, false, 2},
      {"a read-only file, saved by root", true, false, 0444, 0755, false, 2},
      {"a writable file in a read-only folder", false, false, 0644, 0555, true, 1},
      {"an ordinary file", false, false, 0644, 0755, true, 0},
      {"root saving the user's file", true, false, 0640, 0750, true, 0},
      {"the user saving another user's shared file", false, true, 0666, 0777, true, 1},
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
    EXPECT_EQ(lines, c.linesOnStderr) << run.stderrText;
    if (c.linesOnStderr > 0) {
      EXPECT_NE(run.stderrText.find(file.string()), std::string::npos) << run.stderrText;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
}

// Where no temporary file can be made the file is rewritten in place: a
// writer killed after writing and before cutting the file to its new length
// leaves the new text followed by nothing but blank lines, whether the save
// makes the file shorter, longer or no different in length.
TEST_F(ProfileRobustness, AnInPlaceSaveKilledBeforeItsCutLeavesTheNewTextWhole) {
  // Root writes into any folder, so the writer runs as nobody where we are root.
  const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
  std::filesystem::permissions(dir(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
  struct Case {
    const char* eol;
    int sizeChange;  // of the file, in bytes
  };
  const Case cases[] = {{"\n", -7}, {"\n", -1}, {"\n", 0}, {"\n", 1}, {"\n", 9},
                        {"\r\n", -7}, {"\r\n", -1}, {"\r\n", 0}, {"\r\n", 1}, {"\r\n", 9}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string eol = c.eol;
    SCOPED_TRACE((eol == "\n" ? "LF, " : "CRLF, ") + std::to_string(c.sizeChange) + " bytes");
    std::filesystem::path folder = dir() / ("case" + std::to_string(n++));
    std::filesystem::create_directory(folder);
    std::filesystem::path file = folder / "user.ini";
    // The changed line is written with a bare newline: in a CRLF file it
    // loses its carriage return.
    const std::string oldValue = "0123456789";
    const std::string newValue(oldValue.size() + static_cast<std::size_t>(c.sizeChange + (eol == "\n" ? 0 : 1)), 'n');
    // What an old tail left after the new text would turn into: an entry.
    const std::string oldText = "[A]" + eol + "k=" + oldValue + eol + "[Other]" + eol + "keep=k005224" + eol;
    const std::string newText = "[A]" + eol + "k=" + newValue + "\n[Other]" + eol + "keep=k005224" + eol;
    ASSERT_EQ(static_cast<int>(newText.size()) - static_cast<int>(oldText.size()), c.sizeChange);
    WriteFile(file, oldText);
    ASSERT_EQ(::chown(folder.c_str(), user, user), 0);
    ASSERT_EQ(::chown(file.c_str(), user, user), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    useProfile(file);

    ChildRun run = RunChild(user, [&] {
      SetBeforeCutHookForTesting([] { ::raise(SIGKILL); });
      Write("A", "k", newValue.c_str());
      return 0;  // not reached when the save went in place
    });
    ASSERT_EQ(run.exitCode, -1) << "the writer was killed before the cut\n" << run.stderrText;

    const std::string after = ReadFile(file);
    ASSERT_GE(after.size(), newText.size());
    EXPECT_EQ(after.substr(0, newText.size()), newText);
    EXPECT_EQ(after.substr(newText.size()).find_first_not_of('\n'), std::string::npos)
        << "after the new text: " << after.substr(newText.size());
    EXPECT_EQ(Query("A", "k"), newValue);
    EXPECT_EQ(Query("Other", "keep"), "k005224");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
}

// Others may write to the profile's folder: what they plant as the lock file
// is neither followed nor locked, and the save is not made.
TEST_F(ProfileRobustness, ALockFileThatIsNoRegularFileRefusesTheSave) {
  const std::filesystem::path lock = profile().string() + ".lock";
  const std::filesystem::path target = dir() / "target";
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* reason;
  };
  const Case cases[] = {
      {"a link to a file that is not there", [&] { std::filesystem::create_symlink(target, lock); },
       "is a symbolic link"},
      {"a link to a file",
       [&] {
         WriteFile(target, "theirs\n");
         std::filesystem::create_symlink(target, lock);
       },
       "is a symbolic link"},
      {"a folder", [&] { std::filesystem::create_directory(lock); }, "Is a directory"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(profile(), "[A]\nk=old\n");
    c.plant();
    const bool hadTarget = std::filesystem::exists(target);

    ChildRun run = RunChild(::geteuid(), [] { return Write("A", "k", "new") ? 1 : 0; });
    EXPECT_EQ(run.exitCode, 0) << "the save is refused";
    EXPECT_EQ(text(), "[A]\nk=old\n");
    EXPECT_EQ(std::filesystem::exists(target), hadTarget) << "nothing is made through the link";
    if (hadTarget) {
      EXPECT_EQ(ReadFile(target), "theirs\n");
    }
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find(profile().string() + ":"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(lock.string()), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
    std::filesystem::remove_all(lock);
    std::filesystem::remove(target);
  }
}

// A save that cannot be made says so, in one line naming the file and the
// reason, and changes nothing: the result is FALSE and the file stays. The
// cases on a file system of their own need root to mount it; elsewhere
// they show as skipped.
class FailedSave : public ProfileRobustness {
 protected:
  void check(bool onOwnFileSystem);
};

TEST_F(FailedSave, InTheHomeFolderSaysWhyInOneLine) { check(false); }
TEST_F(FailedSave, OnAFullOrReadOnlyFileSystemSaysWhyInOneLine) { check(true); }

void FailedSave::check(bool onOwnFileSystem) {
  if (onOwnFileSystem && ::geteuid() != 0) GTEST_SKIP() << "mounting a file system of the test's own needs root";
  // A small file system of our own, mounted in a mount namespace of the
  // child's own so that nothing outlives it.
  auto mountSmall = [this](const char* options, bool readOnly) {
    return [this, options, readOnly] {
      std::filesystem::path place = dir() / "fs";
      std::filesystem::create_directories(place);
      if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tavro-test", place.c_str(), "tmpfs", 0, options) != 0)
        return false;
      WriteFile(place / "user.ini", "[A]\nk=old\n");
      if (readOnly) return ::mount(nullptr, place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options) == 0;
      return true;
    };
  };
  auto fill = [](const std::filesystem::path& folder) {
    // Files of a page each until the file system takes no more.
    for (int i = 0;; ++i) {
      int fd = ::open((folder / ("filler" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0600);
      if (fd < 0) return;
      std::string page(4096, 'x');
      ssize_t written = ::write(fd, page.data(), page.size());
      ::close(fd);
      if (written != static_cast<ssize_t>(page.size())) return;
    }
  };
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<bool()> prepare;  // in the child; false: the place could not be made
    const char* reason;
  };
  const std::filesystem::path inFs = dir() / "fs" / "user.ini";
  const Case cases[] = {
      {"a full disk", true,
       [&] { return mountSmall("size=64k", false)() && (fill(inFs.parent_path()), true); },
       "No space left on device"},
      {"no inodes left", true,
       [&] { return mountSmall("nr_inodes=8", false)() && (fill(inFs.parent_path()), true); },
       "No space left on device"},
      {"a read-only home", true, mountSmall("size=64k", true), "Read-only file system"},
      {"the lock file a folder", false,
       [&] {
         WriteFile(profile(), "[A]\nk=old\n");
         return std::filesystem::create_directory(profile().string() + ".lock");
       },
       "Is a directory"},
      {"a read-only file", false,
       [&] {
         WriteFile(profile(), "[A]\nk=old\n");
         return ::chmod(profile().c_str(), 0444) == 0;
       },
       "Permission denied"},
      {"a chain of links", false,
       [&] {
         // A loop of two links: every step leads to a link.
         std::filesystem::create_symlink("other.ini", profile());
         std::filesystem::create_symlink("user.ini", dir() / "other.ini");
         return true;
       },
       "symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What the case before left.
    std::filesystem::remove_all(dir() / "fs");
    std::filesystem::remove_all(dir() / "user.ini.lock");
    std::filesystem::remove(dir() / "other.ini");
    std::filesystem::remove(dir() / "user.ini");
    if (c.needsRoot != onOwnFileSystem) continue;
    const std::filesystem::path file = c.needsRoot ? inFs : dir() / "user.ini";
    useProfile(file);
    ChildRun run = RunChild(::geteuid(), [&] {
      if (!c.prepare()) return 2;
      const std::string before = ReadFile(file);
      bool saved = Write("A", "k", "a new value, longer than the old one");
      return saved ? 1 : ReadFile(file) == before ? 0 : 3;
    });
    if (run.exitCode == 2 && c.needsRoot) {
      // Root without the right to mount, as in some containers.
      GTEST_SKIP() << c.name << ": no file system could be mounted";
    }
    EXPECT_EQ(run.exitCode, 0) << "0: the save failed and left the file as it was; 1: it was made; 2: no such place "
                                  "could be made; 3: the file changed";
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find(file.string()), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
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
