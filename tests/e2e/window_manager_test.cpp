// The real program under a real reparenting window manager (openbox, on a
// private Xvfb): the restored place is kept, the pulldown opens under its
// item, a face drag moves the frame by the drag, an outside resize is
// repainted, maximize and minimize go through the manager and back, and the
// manager's close saves the place. Also what the main window tells the
// desktop (xprop), and the refusal when no X server answers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/desktop_view.h"
#include "e2e/program_on_x.h"
#include "support/x_client.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

// Last: Xlib's macros would spoil the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavro {
namespace {

namespace fs = std::filesystem;

using test::Describe;
using test::kBackground;
using test::kTitleBlue;
using test::kWhite;
using test::Place;
using test::ProfileWithFrame;
using test::SavedFrame;
using test::XView;
using test::Xprop;

class UnderWindowManager : public test::ProgramOnX {
 protected:
  UnderWindowManager() : ProgramOnX(test::WindowManager::Openbox) {}
  void SetUp() override {
    ProgramOnX::SetUp();
    view_ = std::make_unique<XView>(display());
    ASSERT_TRUE(view_->ok());
  }
  void TearDown() override {
    view_.reset();
    ProgramOnX::TearDown();
  }

  // Starts the program with its frame restored at this place; returns the
  // main window once it shows there.
  Window start(const Place& at) {
    std::ofstream(ini_) << ProfileWithFrame(at.x, at.y, at.width, at.height);
    ProgramOnX::start();
    Window main = 0;
    bool shown = waitUntil([&] {
      return (main = view_->byType("_NET_WM_WINDOW_TYPE_NORMAL")) != 0 && view_->place(main).viewable;
    });
    EXPECT_TRUE(shown) << "the main window maps";
    EXPECT_TRUE(waitUntil([&] { return pel(at.x + 40, at.y + 14) == kTitleBlue; }))
        << "its active title bar shows where it was restored; the window is at " << Describe(view_->place(main));
    return main;
  }
  int exitStatus() {
    int status = -1;
    if (!waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
  bool placedAt(Window w, const Place& p) {
    return waitUntil([&] { return view_->place(w) == p; });
  }

  std::unique_ptr<XView> view_;
};

TEST_F(UnderWindowManager, RestoredPlaceMenuDragResizeAndCloseThatSaves) {
  Place restored{200, 96, 341, 384, true};
  Window main = start(restored);
  ASSERT_NE(main, 0u) << "the main window shows";
  EXPECT_TRUE(placedAt(main, restored)) << "the restored place, not one of the manager's: "
                                        << Describe(view_->place(main));

  // Settings, the first bar item: its pulldown hangs under the bar, at the item.
  xdo("mousemove " + At(restored.x + 40, restored.y + 33) + " click 1");
  Window pulldown = 0;
  ASSERT_TRUE(waitUntil([&] {
    pulldown = view_->byType("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
    return pulldown && view_->place(pulldown).viewable;
  })) << "the pulldown shows";
  Place menu = view_->place(pulldown);
  EXPECT_GE(menu.x, restored.x);
  EXPECT_LE(menu.x, restored.x + 12) << "under Settings: " << Describe(menu);
  EXPECT_GE(menu.y, restored.y + 40);
  EXPECT_LE(menu.y, restored.y + 46) << "below the menu bar: " << Describe(menu);
  EXPECT_TRUE(waitUntil([&] { return pel(menu.x + menu.width - 10, menu.y + 4) == kWhite; })) << "drawn, on top";
  xdo("key Escape");
  xdo("key Escape");
  ASSERT_TRUE(waitUntil([&] { return !view_->place(pulldown).viewable; }));

  // A drag on the face by (-100, +100) moves the frame by just that.
  int gx = restored.x + 170, gy = restored.y + 280;
  test::Drag(display(), {{gx, gy}, {gx - 50, gy + 50}, {gx - 100, gy + 100}});
  Place dragged{100, 196, 341, 384, true};
  EXPECT_TRUE(placedAt(main, dragged)) << Describe(view_->place(main));
  EXPECT_TRUE(waitUntil([&] { return pel(dragged.x + 40, dragged.y + 14) == kTitleBlue; }));

  // Resized from outside (a tiling layout, xdotool): the new area is painted.
  xdo("windowsize " + std::to_string(main) + " 500 360");
  Place resized{100, 196, 500, 360, true};
  EXPECT_TRUE(placedAt(main, resized)) << Describe(view_->place(main));
  EXPECT_TRUE(waitUntil([&] { return pel(resized.x + 480, resized.y + 340) == kBackground; }))
      << "the grown part shows the face's background";
  EXPECT_TRUE(waitUntil([&] { return pel(resized.x + 480, resized.y + 14) != kBackground; }))
      << "the title bar reaches the new right edge";

  // The manager's close ends the program, which saves where the frame is.
  ASSERT_TRUE(test::SendCloseRequest(display(), main));
  EXPECT_EQ(exitStatus(), 0);
  auto saved = SavedFrame(ini_);
  ASSERT_TRUE(saved.has_value()) << "a record was saved";
  EXPECT_EQ(*saved, resized) << Describe(*saved);
}

TEST_F(UnderWindowManager, MaximizeAndMinimizeGoThroughTheManagerAndBack) {
  Place restored{150, 120, 400, 360, true};
  Window main = start(restored);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(placedAt(main, restored)) << Describe(view_->place(main));

  // The maximize button: the work area, with the manager's maximized state.
  xdo("mousemove " + At(restored.x + restored.width - 14, restored.y + 12) + " click 1");
  EXPECT_TRUE(placedAt(main, {0, 0, 1024, 768, true})) << Describe(view_->place(main));
  EXPECT_TRUE(waitUntil([&] {
    return view_->hasState(main, "_NET_WM_STATE_MAXIMIZED_VERT") && view_->hasState(main, "_NET_WM_STATE_MAXIMIZED_HORZ");
  }));
  // Its restore button brings the former place back, and the state goes.
  xdo("mousemove " + At(1024 - 14, 12) + " click 1");
  EXPECT_TRUE(placedAt(main, restored)) << Describe(view_->place(main));
  EXPECT_TRUE(waitUntil([&] { return !view_->hasState(main, "_NET_WM_STATE_MAXIMIZED_VERT"); }));

  // The minimize button iconifies through the manager; meanwhile the
  // clock drawn at icon size is the window's icon.
  xdo("mousemove " + At(restored.x + restored.width - 34, restored.y + 12) + " click 1");
  Atom wmState = view_->atom("WM_STATE");
  ASSERT_TRUE(waitUntil([&] {
    auto state = view_->values(main, "WM_STATE", wmState);
    return !state.empty() && state[0] == 3 && !view_->place(main).viewable;
  })) << "iconic";
  std::vector<unsigned long> live;
  EXPECT_TRUE(waitUntil([&] {
    live = view_->values(main, "_NET_WM_ICON", XA_CARDINAL);
    return live.size() == 2 + 64 * 64 && live[0] == 64 && live[1] == 64;
  })) << "one image, the clock at icon size: " << (live.size() >= 2 ? live[0] : 0) << "x"
      << (live.size() >= 2 ? live[1] : 0) << " in " << live.size() << " values";
  // The taskbar's way back: activation restores it where it was.
  xdo("windowactivate " + std::to_string(main));
  EXPECT_TRUE(placedAt(main, restored)) << Describe(view_->place(main));
  EXPECT_TRUE(waitUntil([&] { return pel(restored.x + 40, restored.y + 14) == kTitleBlue; })) << "drawn and active";
  EXPECT_TRUE(waitUntil([&] { return view_->values(main, "_NET_WM_ICON", XA_CARDINAL).size() > live.size(); }))
      << "the program's own icon again";
}

TEST_F(UnderWindowManager, MainWindowTellsTheDesktopWhatItIs) {
  Window main = start({120, 100, 341, 384, true});
  ASSERT_NE(main, 0u);
  std::string props = Xprop(display(), main);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string expected[] = {
      "WM_CLASS = \"tavro\", \"Tavro\"",
      "WM_NAME = \"Tavro\"",
      "_NET_WM_NAME = \"Tavro\"",
      "_NET_WM_PID = " + std::to_string(pid_),
      "WM_CLIENT_MACHINE = \"" + std::string(host) + "\"",
      "WM_PROTOCOLS: protocols  WM_DELETE_WINDOW, _NET_WM_PING",
      "_NET_WM_WINDOW_TYPE = _NET_WM_WINDOW_TYPE_NORMAL",
      "Icon (64 x 64):",
      "Icon (32 x 32):",
      "program specified location: 120, 100",
      "program specified size: 341 by 384",
      "program specified minimum size:",
      "_MOTIF_WM_HINTS = 0x2, 0x0, 0x0, 0x0, 0x0",
  };
  for (const std::string& e : expected) EXPECT_NE(props.find(e), std::string::npos) << e << "\nin:\n" << props.substr(0, 2000);
  EXPECT_EQ(props.find("maximum size"), std::string::npos) << "a window manager may resize and maximize it";
  EXPECT_EQ(props.find("WM_TRANSIENT_FOR"), std::string::npos) << "a main window belongs to nobody";

  // A pulldown is a dropdown menu belonging to its frame, never to the root.
  xdo("mousemove " + At(160, 133) + " click 1");
  Window pulldown = 0;
  ASSERT_TRUE(waitUntil([&] { return (pulldown = view_->byType("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU")) != 0; }));
  std::string menu = Xprop(display(), pulldown);
  char owner[64];
  std::snprintf(owner, sizeof owner, "WM_TRANSIENT_FOR: window id # 0x%lx", main);
  EXPECT_NE(menu.find(owner), std::string::npos) << menu.substr(0, 2000);
  EXPECT_NE(menu.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos);
}

// With no X server to talk to, the program says so and touches nothing.
TEST(NoXServer, RefusesWithTheReasonAndLeavesTheProfileAsItWas) {
  fs::path dir = fs::temp_directory_path() / ("tavro-nox-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path ini = dir / "user.ini";
  const std::string profile = ProfileWithFrame(10, 20, 300, 300);
  struct Case {
    const char* display;  // nullptr: unset
    const char* wayland;  // WAYLAND_DISPLAY; nullptr: unset
    const char* reason;
  };
  for (Case c : {Case{":4711", nullptr, "Cannot open the X display \":4711\": no X server answers there."},
                 Case{nullptr, nullptr, "No X display: DISPLAY is not set."},
                 Case{nullptr, "wayland-1",
                      "No X server: DISPLAY is not set, and this Wayland session (\"wayland-1\") runs no XWayland, "
                      "which would provide one."}}) {
    std::ofstream(ini) << profile;
    fs::file_time_type written = fs::last_write_time(ini);
    std::string command = "env";  // what is unset first, then what is set
    if (!c.display) command += " -u DISPLAY";
    if (!c.wayland) command += " -u WAYLAND_DISPLAY";
    if (c.display) command += " DISPLAY='" + std::string(c.display) + "'";
    if (c.wayland) command += " WAYLAND_DISPLAY='" + std::string(c.wayland) + "'";
    command += " TAVRO_DEVICE=x11 USER_INI='" + ini.string() + "' " TAVRO_EXE " 2>&1";
    std::string out;
    int status = -1;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[512];
      while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
      status = pclose(p);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_EQ(out, std::string("This program requires OS/2 Presentation Manager.\n") + c.reason + "\n");
    std::ifstream in(ini);
    std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, profile);
    EXPECT_EQ(fs::last_write_time(ini), written);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no file beside it";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tavro
