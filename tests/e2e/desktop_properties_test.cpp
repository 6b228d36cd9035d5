// What each of the real program's windows tells the desktop, read with
// xprop as a desktop's tools read it, on a bare X server and under openbox:
// the main window and every dialog carry the program's icon at the sizes a
// taskbar and a window manager use and a name (their title, or the
// program's); the modal dialogs say so and belong to the main window; the
// Date & Time dialog, which belongs to the desktop, does neither.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_on_x.h"

namespace tavro {
namespace {

using test::CommandOutput;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class WindowsOnDesktops : public test::ProgramOnX, public ::testing::WithParamInterface<test::WindowManager> {
 protected:
  WindowsOnDesktops() : ProgramOnX(GetParam()) {}

  // The program's windows that show, by xdotool's search.
  std::vector<unsigned long> shown() {
    std::istringstream ids(
        CommandOutput("DISPLAY=" + display() + " xdotool search --onlyvisible --classname '^tavro$' 2>/dev/null"));
    std::vector<unsigned long> out;
    for (unsigned long id; ids >> id;) out.push_back(id);
    return out;
  }
  std::string xprop(unsigned long window) {
    return CommandOutput("DISPLAY=" + display() + " xprop -id " + std::to_string(window) + " 2>&1");
  }
  // The showing window of this _NET_WM_WINDOW_TYPE other than `besides`,
  // 0 while there is none.
  unsigned long windowOfType(const std::string& type, unsigned long besides = 0) {
    unsigned long found = 0;
    for (unsigned long w : shown())
      if (w != besides && Has(xprop(w), "_NET_WM_WINDOW_TYPE(ATOM) = " + type)) found = w;
    return found;
  }
};

// The icon a taskbar and a window manager take, at every size they ask for.
void ExpectTheProgramsIcon(const std::string& props) {
  for (int size : {64, 48, 32, 24, 16}) {
    std::string line = "Icon (" + std::to_string(size) + " x " + std::to_string(size) + "):";
    EXPECT_TRUE(Has(props, line)) << line << "\nin:\n" << props.substr(0, 1500);
  }
}

TEST_P(WindowsOnDesktops, EveryWindowHasTheIconAndANameAndModalDialogsSaySo) {
  start();
  unsigned long main = 0;
  ASSERT_TRUE(test::WaitUntil([&] { return (main = windowOfType("_NET_WM_WINDOW_TYPE_NORMAL")) != 0; }));
  // Keys go to the window with the focus: the main window, once it took it.
  auto focused = [&] {
    return CommandOutput("DISPLAY=" + display() + " xdotool getwindowfocus 2>/dev/null") ==
           std::to_string(main) + "\n";
  };
  ASSERT_TRUE(test::WaitUntil(focused)) << "the main window has the focus";
  std::string props = xprop(main);
  EXPECT_TRUE(Has(props, "WM_NAME(STRING) = \"Tavro\"")) << props.substr(0, 1500);
  EXPECT_TRUE(Has(props, "_NET_WM_NAME(UTF8_STRING) = \"Tavro\""));
  ExpectTheProgramsIcon(props);
  EXPECT_FALSE(Has(props, "_NET_WM_STATE_MODAL"));
  EXPECT_FALSE(Has(props, "WM_TRANSIENT_FOR"));

  struct Dialog {
    const char* keys;   // from the main window
    const char* title;  // the name it goes by
    bool modal;         // owned by the main window, which it holds while it runs
    const char* close;
  };
  constexpr char kDialog[] = "_NET_WM_WINDOW_TYPE_DIALOG";
  constexpr char kOwnWindow[] = "_NET_WM_WINDOW_TYPE_NORMAL";  // a window of its own beside the main one
  const Dialog dialogs[] = {
      {"alt+s c", "Tavro", true, "Escape"},         // Colors: no title of its own
      {"alt+s t", "Tavro", true, "Escape"},         // Tick Marks
      {"alt+s b", "Tavro", true, "Return"},         // About
      {"alt+s d", "Date & Time", false, "Escape"},  // owned by the desktop
  };
  char transient[64];
  std::snprintf(transient, sizeof transient, "WM_TRANSIENT_FOR(WINDOW): window id # 0x%lx", main);
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.keys);
    xdo(std::string("key ") + d.keys);
    const char* type = d.modal ? kDialog : kOwnWindow;
    unsigned long dialog = 0;
    ASSERT_TRUE(test::WaitUntil([&] { return (dialog = windowOfType(type, main)) != 0; }));
    // A manager answers the request for the modal state in its own time.
    std::string dlg;
    test::WaitUntil([&] { return Has(dlg = xprop(dialog), "_NET_WM_STATE_MODAL") == d.modal; });
    EXPECT_TRUE(Has(dlg, std::string("WM_NAME(STRING) = \"") + d.title + "\"")) << dlg.substr(0, 1500);
    EXPECT_TRUE(Has(dlg, std::string("_NET_WM_NAME(UTF8_STRING) = \"") + d.title + "\""));
    ExpectTheProgramsIcon(dlg);
    EXPECT_EQ(Has(dlg, "_NET_WM_STATE_MODAL"), d.modal);
    EXPECT_EQ(Has(dlg, transient), d.modal);
    EXPECT_EQ(Has(dlg, "WM_TRANSIENT_FOR"), d.modal) << "the Date & Time dialog belongs to no window";
    xdo(std::string("key ") + d.close);
    ASSERT_TRUE(test::WaitUntil([&] { return windowOfType(type, main) == 0; })) << "closed";
    ASSERT_TRUE(test::WaitUntil(focused)) << "the main window has the focus again";
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowsOnDesktops,
                         ::testing::Values(test::WindowManager::None, test::WindowManager::Openbox),
                         [](const auto& info) { return info.param == test::WindowManager::None ? "BareX" : "Openbox"; });

}  // namespace
}  // namespace tavro
