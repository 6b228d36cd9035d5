// The network-time question in the user's language, in the real program on
// a real X server at 96 and 192 dpi: the program without the privilege to
// set the clock asks a stand-in time-date service on a private bus, which
// says the clock is set from the network; the question's caption is the
// catalogue's, and No leaves the service untouched. A screenshot of each is
// left in the test's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "e2e/e2e_support.h"
#include "platform/res/catalogue.h"
#include "support/timedate_standin.h"
#include "support/xvfb.h"

// Last: Xlib's macro None would break the headers above, and the
// window manager's name below.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef None

namespace tavro {
namespace {

namespace fs = std::filesystem;

// A top-level window by its UTF-8 name (_NET_WM_NAME): WM_NAME is Latin-1,
// which has no Cyrillic or CJK.
unsigned long FindWindowByUtf8Title(const std::string& display, const std::string& title) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return 0;
  Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  unsigned long found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      Atom type;
      int format;
      unsigned long items, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, children[i], name, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
              Success &&
          data) {
        if (title == std::string(reinterpret_cast<char*>(data), items)) found = children[i];
        XFree(data);
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(d);
  return found;
}

// Whether the window is on the screen and has the keyboard: keys sent
// before then would go nowhere.
bool HasTheKeyboard(const std::string& display, unsigned long window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XWindowAttributes attributes{};
  Window focus = 0;
  int revert = 0;
  bool viewable = XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable;
  XGetInputFocus(d, &focus, &revert);
  XCloseDisplay(d);
  return viewable && focus == window;
}

class QuestionInALanguage : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(QuestionInALanguage, AsksInTheLanguageAndNoChangesNothing) {
  auto [locale, dpi] = GetParam();
  // The caption the catalogue gives, looked up here as the program will.
  setenv("LANG", locale, 1);
  res::UseCatalogueFolder(TAVRO_LOCALE_DIR);
  std::string caption = res::Tr("time-date service", "System Clock");
  std::string dialogTitle = res::Tr("dialog 100, title", "Date & Time");
  unsetenv("LANG");
  res::ChooseLanguageAgain();
  ASSERT_NE(caption, "System Clock") << "no catalogue for " << locale;

  // A screen as many pels across as a display of that density has.
  std::string size = std::to_string(1024 * dpi / 96) + "x" + std::to_string(768 * dpi / 96) + "x24";
  test::XServer server(test::WindowManager::None, {"-screen", "0", size, "-dpi", std::to_string(dpi)});
  ASSERT_TRUE(server.ok()) << server.error();
  test::TimedateStandIn service(true, true);
  ASSERT_TRUE(service.ok()) << service.error();
  fs::path dir = fs::temp_directory_path() / ("tavro-question-" + std::to_string(getpid()));
  fs::create_directories(dir);
  pid_t pid = test::StartProgram(server.display(),
                                 {{"TAVRO_DEVICE", "x11"}, {"USER_INI", (dir / "user.ini").string()},
                                  {"TAVRO_TIME", {}}, {"LANG", locale}, {"LANGUAGE", {}}, {"LC_ALL", {}}},
                                 {"/usr/bin/setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time"});
  ASSERT_GE(pid, 0);
  auto window = [&](const std::string& title) { return FindWindowByUtf8Title(server.display(), title); };
  ASSERT_TRUE(test::WaitUntil([&] { return HasTheKeyboard(server.display(), window("Tavro")); }))
      << "the clock shows up with the keyboard";
  // The Date/Time dialog by the keyboard alone, whatever the mnemonics: the
  // menu bar, its first pulldown, the fourth item.
  for (const char* key : {"F10", "Return", "Down", "Down", "Down", "Return"}) test::Xdotool(server.display(), std::string("key ") + key);
  ASSERT_TRUE(test::WaitUntil([&] { return HasTheKeyboard(server.display(), window(dialogTitle)); }))
      << "the Date/Time dialog, titled " << dialogTitle;
  // Backtab from Set selects the month, so that the date is set.
  test::Xdotool(server.display(), "key shift+Tab");
  test::Xdotool(server.display(), "key Return");
  EXPECT_TRUE(test::WaitUntil([&] { return window(caption) != 0; })) << "the question, captioned " << caption;
  test::Screenshot(server.display(), std::string("question_") + locale + "_" + std::to_string(dpi) + ".png");
  test::Xdotool(server.display(), "key Escape");  // No
  EXPECT_TRUE(test::WaitUntil([&] { return window(caption) == 0; })) << "No answers the question";
  EXPECT_TRUE(service.setNtpCalls().empty());
  EXPECT_TRUE(service.setTimeCalls().empty());
  test::StopProgram(pid);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Languages, QuestionInALanguage,
                         ::testing::Combine(::testing::Values("de_DE.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8"),
                                            ::testing::Values(96, 192)));

}  // namespace
}  // namespace tavro
