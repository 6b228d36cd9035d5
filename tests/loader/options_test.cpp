// The real executable asked for --help and --version: the answer comes on
// stdout with exit code 0, with no display to open and no file written;
// every other command line reaches the program, which here finds no
// display and says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavro {
namespace {

namespace fs = std::filesystem;

constexpr char kNoDesktop[] = "This program requires OS/2 Presentation Manager.\n";

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Runs the executable with only the given environment; stdout goes to
// outPath when one is given.
Outcome RunTavro(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const char* outPath = nullptr) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outPath)
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath, O_WRONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> argStore{TAVRO_EXE};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = env;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, TAVRO_EXE, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  Outcome run;
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    return run;
  }
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  for (int open = 2; open > 0;) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

class LoaderOptions : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("tavro-loader-" + std::to_string(getpid()));
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(home_); }

  // No display of any kind, and a home of the test's own.
  std::vector<std::string> env(std::vector<std::string> more = {}) const {
    more.push_back("HOME=" + home_.string());
    more.push_back("PATH=/usr/bin:/bin");
    return more;
  }
  bool homeIsEmpty() const { return fs::is_empty(home_); }

  fs::path home_;
};

TEST_F(LoaderOptions, HelpAndVersionAnswerWithoutADisplayAndWriteNothing) {
  std::string profile = "Profile: " + (home_ / ".config/tavro/user.ini").string() + "\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string outStart;  // stdout begins with this
    std::string outHas;    // and holds this
  };
  const Case cases[] = {
      {{"--help"}, {}, "Usage: tavro [iconic]\n       tavro --help | --version\n", profile},
      {{"-h"}, {}, "Usage: tavro [iconic]\n", "TAVRO_TIME"},
      {{"iconic", "--help"}, {}, "Usage: tavro [iconic]\n", "  iconic "},
      {{"--help"}, {"USER_INI=/elsewhere/mine.ini"}, "Usage: ", "Profile: /elsewhere/mine.ini\n"},
      {{"--help"}, {"XDG_CONFIG_HOME=/cfg"}, "Usage: ", "Profile: /cfg/tavro/user.ini\n"},
      {{"--help"}, {"TAVRO_TIME=not a time"}, "Usage: ", "USER_INI"},
      {{"--version"}, {}, "Tavro " TAVRO_VERSION "\n", ""},
      {{"ICONIC", "--version", "--help"}, {}, "Tavro " TAVRO_VERSION "\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.env));
    Outcome r = RunTavro(c.args, env(c.env));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.substr(0, c.outStart.size()), c.outStart);
    EXPECT_NE(r.out.find(c.outHas), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(homeIsEmpty());
  }
  EXPECT_EQ(RunTavro({"--version"}, env()).out, "Tavro " TAVRO_VERSION "\n") << "the version line alone";
}

// Anything that is not one of the loader's options reaches the program
// unchanged: it starts, finds no display and says so.
TEST_F(LoaderOptions, EverythingElseStartsTheProgram) {
  const std::vector<std::string> cases[] = {{}, {"iconic"}, {"--", "--help"}, {"--helpme"}, {"-H"}, {"help"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    Outcome r = RunTavro(args, env());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, sizeof kNoDesktop - 1), kNoDesktop);
  }
}

TEST_F(LoaderOptions, AnAnswerThatCannotBeWrittenIsAFailure) {
  Outcome r = RunTavro({"--help"}, env(), "/dev/full");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tavro
