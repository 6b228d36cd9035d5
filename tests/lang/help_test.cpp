// tavro --help in a language: valid UTF-8, every description starting in
// one column whatever the language's letters (CJK is two columns wide); C
// and a language without a catalogue give the English exactly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/utf8.h"

namespace tavro {
namespace {

std::string Help(const std::vector<std::string>& env) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> store = env;
  store.push_back("HOME=/nonexistent/tavro-help-home");
  std::vector<char*> envp;
  for (auto& e : store) envp.push_back(e.data());
  envp.push_back(nullptr);
  char exe[] = TAVRO_EXE, help[] = "--help";
  char* argv[] = {exe, help, nullptr};
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, TAVRO_EXE, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  close(out[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "failed";
}

// The columns at which the descriptions of the option lists start: the
// paragraphs after the usage, a heading and its indented entries.
std::set<std::size_t> DescriptionColumns(const std::string& help) {
  std::set<std::size_t> columns;
  std::istringstream lines(help);
  int paragraph = 0;
  bool heading = true;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      ++paragraph, heading = true;
      continue;
    }
    bool first = heading;
    heading = false;
    if (paragraph == 0 || first || line[0] != ' ') continue;
    std::size_t name = line.find_first_not_of(' ');
    std::size_t gap = line.find("  ", name);
    // A continuation line, or a name with its description after a gap; a
    // name alone on its line has its description on the next.
    std::size_t at = name > 2 ? name : gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
    if (at != std::string::npos) columns.insert(TerminalColumns(line.substr(0, at)));
  }
  return columns;
}

TEST(HelpInALanguage, IsValidUtf8AndAligned) {
  struct Case {
    const char* language;
    const char* usage;  // how the German and the pseudo-translation begin
  };
  for (const Case& c : {Case{"de", "Aufruf: tavro"}, Case{"pseudo", "Üšàĝé"}, Case{"ja", nullptr},
                        Case{"zh_CN", nullptr}, Case{"ru", nullptr}}) {
    SCOPED_TRACE(c.language);
    std::string help = Help({"LANG=de_DE.UTF-8", std::string("LANGUAGE=") + c.language});
    ASSERT_NE(help, "failed");
    EXPECT_TRUE(IsValidUtf8(help));
    if (c.usage) {
      EXPECT_EQ(help.rfind(c.usage, 0), 0u) << help;
    }
    EXPECT_EQ(DescriptionColumns(help).size(), 1u) << help;
  }
}

TEST(HelpInALanguage, CAndNoCatalogueGiveTheEnglish) {
  std::string english = Help({});
  ASSERT_EQ(english.rfind("Usage: tavro [iconic]\n", 0), 0u) << english;
  EXPECT_EQ(DescriptionColumns(english).size(), 1u) << english;
  EXPECT_NE(english.find("\n  iconic           start minimized (in any letter case)\n"), std::string::npos) << english;
  EXPECT_EQ(Help({"LANG=C"}), english);
  EXPECT_EQ(Help({"LANG=C", "LANGUAGE=de"}), english);
  EXPECT_EQ(Help({"LANG=POSIX"}), english);
  EXPECT_EQ(Help({"LANG=de_DE.UTF-8", "LANGUAGE=xx"}), english) << "a language without a catalogue";
}

}  // namespace
}  // namespace tavro
