// The loader's own options, --help and --version: answered from the
// module's description before the program runs, so no display is opened
// and no file is touched.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/device/device.h"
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

// Builds a list such as "a (default), b" from the device layer's own names, so the help follows
// the devices that layer reports.
std::string DeviceChoices() {
  std::string choices;
  for (std::string_view name : tavro::device::DeviceNames()) {
    if (!choices.empty()) choices += ", ";
    choices += name;
    if (name == tavro::device::DefaultDeviceName()) choices += " (default)";
  }
  return choices;
}

std::string ProfilePlace() {
  auto path = tavro::prf::UserProfilePath();
  // Having no profile path is reported as text, so help still works without a home folder.
  return path ? path->string() : "none: no home folder is known; set USER_INI";
}

std::string HelpText(PCLOADERMODULE plm, const std::string& command) {
  std::string text;
  text += "Usage: " + command + " " + plm->pszArgs + "\n";
  text += "       " + command + " --help | --version\n\n";
  text += std::string(plm->pszTitle) + " " + plm->pszVersion + ": " + plm->pszDescription + "\n\n";
  text += "Arguments:\n";
  // Added without a line break, so the module's text must end with its own for "-h, --help" to
  // start on a new line.
  text += plm->pszArgsHelp;
  text +=
      "  -h, --help       show this help and exit\n"
      "  --version        show the name and the version and exit\n\n"
      "Environment:\n"
      "  TAVRO_DEVICE     the native side: " + DeviceChoices() + "\n"
      "  TAVRO_TIME       YYYY-MM-DDTHH:MM:SS: run on a clock of the process's own,\n"
      "                   started at that local time; setting the time moves it only\n"
      "  USER_INI         the user profile file\n"
      "  XDG_CONFIG_HOME  without USER_INI, the profile is $XDG_CONFIG_HOME/tavro/user.ini,\n"
      "                   else ~/.config/tavro/user.ini\n"
      "  LC_ALL, LC_TIME, LANG\n"
      "                   the national time and date formats\n"
      "  TAVRO_TRACE=1    trace every dispatched message on stderr\n\n"
      "Profile: " + ProfilePlace() + "\n";
  return text;
}

}  // namespace

int APIENTRY PmLoaderStart(PCLOADERMODULE plm, int argc, char* argv[], PFNMAIN pfnMain) {
  Asked asked = WhatIsAsked(argc, argv);
  // The ordinary case: the program gets its arguments untouched, "--" included, and its result is
  // returned as it is.
  if (asked == Asked::Nothing) return pfnMain(argc, argv);
  std::string command = CommandName(argc, argv);
  std::string text = asked == Asked::Help ? HelpText(plm, command)
                                          : std::string(plm->pszTitle) + " " + plm->pszVersion + "\n";
  // A full disk or a closed pipe is a failure, not a silent success.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    // Standard output may be buffered, so a write error can first appear at the flush; errno then
    // gives the reason.
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", command.c_str(), std::strerror(errno));
    // A nonzero status lets a calling script notice that the text was not delivered.
    return 1;
  }
  return 0;
}
