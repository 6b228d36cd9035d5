// The loader's own options, --help and --version: answered from the
// module's description before the program runs, so no display is opened
// and no file is touched.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/device/device.h"
#include "platform/res/catalogue.h"
#include "platform/prf/profile_path.h"
#include "pm/loader.h"

namespace {

enum class Asked { Nothing, Help, Version };

// The first option found decides, so "--version --help" shows the version. Other arguments are
// passed over, and "file --help" still shows the help.
Asked WhatIsAsked(int argc, char* argv[]) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    std::string_view arg = argv[i];
    // What follows "--" belongs to the program: "-- --help" starts it with that argument instead
    // of showing help.
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return Asked::Help;
    if (arg == "--version") return Asked::Version;
  }
  return Asked::Nothing;
}

// The command as the user typed it, without its folder.
std::string CommandName(int argc, char* argv[]) {
  // argv[0] may be missing, null or empty; the fixed name keeps the usage line readable then.
  std::string_view path = argc > 0 && argv[0] && *argv[0] ? argv[0] : "tavro";
  std::size_t slash = path.rfind('/');
  // "/usr/bin/edit" becomes "edit"; a path without a slash is kept whole.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

using tavro::res::Tr;

// The platform's own texts of --help, and the program's module description
// (its own, looked up under the same context).
constexpr const char* kHelp = "command line";

std::string DeviceChoices() {
  std::string choices;
  for (std::string_view name : tavro::device::DeviceNames()) {
    if (!choices.empty()) choices += ", ";
    choices += name;
    if (name == tavro::device::DefaultDeviceName()) choices.append(" ").append(Tr("command line", "(default)"));
  }
  return choices;
}

std::string ProfilePlace() {
  auto path = tavro::prf::UserProfilePath();
  return path ? path->string() : Tr("command line", "none: no home folder is known; set USER_INI");
}

// An option or a variable and what it does; the description may run over
// several lines.
struct HelpRow {
  std::string name;
  std::string what;
};

// The program's "  word   what it does" lines as rows.
std::vector<HelpRow> ProgramRows(std::string_view help) {
  std::vector<HelpRow> rows;
  while (!help.empty()) {
    std::size_t end = help.find('\n');
    std::string_view line = help.substr(0, end);
    help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    std::size_t gap = line.find("  ");
    std::string_view name = line.substr(0, gap), what;
    if (gap != std::string_view::npos) what = line.substr(line.find_first_not_of(' ', gap));
    rows.push_back({std::string(name), what.empty() ? std::string() : Tr(kHelp, std::string(what))});
  }
  return rows;
}

constexpr std::size_t kIndent = 2, kGap = 2, kMaxName = 15;

// The widest name that fits the column, over every section, so that all
// descriptions start in one column.
std::size_t NameWidth(std::initializer_list<const std::vector<HelpRow>*> sections) {
  std::size_t width = 0;
  for (const auto* rows : sections)
    for (const HelpRow& r : *rows)
      if (std::size_t w = tavro::TerminalColumns(r.name); w <= kMaxName) width = std::max(width, w);
  return width;
}

// Measured in the terminal's columns, so that any language lines up; a
// name too wide for the column stands on its own line.
std::string Columns(const std::vector<HelpRow>& rows, std::size_t nameWidth) {
  std::string column(kIndent + nameWidth + kGap, ' ');
  std::string out;
  for (const HelpRow& r : rows) {
    std::size_t w = tavro::TerminalColumns(r.name);
    out += std::string(kIndent, ' ') + r.name;
    if (w > nameWidth) out += "\n" + column;
    else out += std::string(nameWidth - w + kGap, ' ');
    for (char c : r.what) out += c == '\n' ? "\n" + column : std::string(1, c);
    out += '\n';
  }
  return out;
}

std::string HelpText(PCLOADERMODULE plm, const std::string& command) {
  std::string usage = Tr("command line", "Usage:");
  std::string text = usage + " " + command + " " + plm->pszArgs + "\n";
  text += std::string(tavro::TerminalColumns(usage) + 1, ' ') + command + " --help | --version\n\n";
  text += std::string(plm->pszTitle) + " " + plm->pszVersion + ": " + Tr(kHelp, std::string(plm->pszDescription)) +
          "\n\n";
  std::vector<HelpRow> arguments = ProgramRows(plm->pszArgsHelp);
  arguments.push_back({"-h, --help", Tr("command line", "show this help and exit")});
  arguments.push_back({"--version", Tr("command line", "show the name and the version and exit")});
  std::vector<HelpRow> environment = {
      {"TAVRO_DEVICE", tavro::res::Filled(Tr("command line", "the native side: %s"), {DeviceChoices()})},
      {"TAVRO_TIME", Tr("command line",
                        "YYYY-MM-DDTHH:MM:SS: run on a clock of the process's own,\n"
                        "started at that local time; setting the time moves it only")},
      {"USER_INI", Tr("command line", "the user profile file")},
      {"XDG_CONFIG_HOME", Tr("command line",
                             "without USER_INI, the profile is $XDG_CONFIG_HOME/tavro/user.ini,\n"
                             "else ~/.config/tavro/user.ini")},
      {"LC_ALL, LC_TIME, LANG", Tr("command line", "the national time and date formats")},
      {"LANGUAGE, LC_ALL, LC_MESSAGES, LANG", Tr("command line", "the language of the texts")},
      {"TAVRO_TRACE=1", Tr("command line", "trace every dispatched message on stderr")},
  };
  std::size_t width = NameWidth({&arguments, &environment});
  text += std::string(Tr("command line", "Arguments:")) + "\n" + Columns(arguments, width) + "\n";
  text += std::string(Tr("command line", "Environment:")) + "\n" + Columns(environment, width) + "\n";
  text += std::string(Tr("command line", "Profile:")) + " " + ProfilePlace() + "\n";
  return text;
}

}  // namespace

int APIENTRY PmLoaderStart(PCLOADERMODULE plm, int argc, char* argv[], PFNMAIN pfnMain) {
  Asked asked = WhatIsAsked(argc, argv);
  if (asked == Asked::Nothing) return pfnMain(argc, argv);
  std::string command = CommandName(argc, argv);
  std::string text = asked == Asked::Help ? HelpText(plm, command)
                                          : std::string(plm->pszTitle) + " " + plm->pszVersion + "\n";
  // A full disk or a closed pipe is a failure, not a silent success.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", command.c_str(), Tr("command line", "cannot write to standard output"),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
