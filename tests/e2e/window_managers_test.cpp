// The real program among other windows, under three reparenting window
// managers (openbox; icewm, with its taskbar; xfwm4): the manager's Alt+drags
// move and resize the clock and leave its menu bar alone; a maximize by the
// manager is the frame's own, kept over a restart; a click after Esc closed
// a pulldown does what it was aimed at.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/desktop_view.h"
#include "e2e/e2e_support.h"
#include "support/x_client.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace tavro {
namespace {

// A window's crossings seen from a connection of the test's own: when the
// manager's grab for an Alt+drag takes the pointer, the window under it is
// left with mode Grab, and entered with mode Ungrab when it gives it back.
// What xdotool sends next must wait for that, or it reaches the clock
// instead of the manager.
class GrabWatch {
 public:
  GrabWatch(const std::string& display, test::XWindowId window) : d_(XOpenDisplay(display.c_str())) {
    if (!d_) return;
    XSelectInput(d_, window, EnterWindowMask | LeaveWindowMask);
    XSync(d_, False);
  }
  ~GrabWatch() {
    if (d_) XCloseDisplay(d_);
  }
  GrabWatch(const GrabWatch&) = delete;
  GrabWatch& operator=(const GrabWatch&) = delete;
  bool ok() const { return d_ != nullptr; }
  bool grabbed() { return saw(NotifyGrab); }
  bool ungrabbed() { return saw(NotifyUngrab); }
  void forget() { seen_ = 0; }

 private:
  bool saw(int mode) {
    while (XPending(d_)) {
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type == EnterNotify || e.type == LeaveNotify) seen_ |= 1 << e.xcrossing.mode;
    }
    return seen_ & (1 << mode);
  }
  Display* d_;
  int seen_ = 0;
};

using test::At;
using test::Describe;
using test::Place;
using test::WindowManager;
using test::XWindowId;

constexpr int kMaximizeFlag = 0x0800;  // SWP_MAXIMIZE in the stored record

class AmongWindows : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test::XServer>(GetParam());
    ASSERT_TRUE(server_->ok()) << server_->error();
    run_ = std::make_unique<test::DesktopRun>(server_->display(), "wms-e2e");
    ASSERT_TRUE(run_->ok());
  }
  void TearDown() override {
    run_.reset();
    server_.reset();
  }

  // Starts the program with this profile; the main window, once its active
  // title bar shows at this point.
  XWindowId start(const std::string& profile, int titleX, int titleY) {
    XWindowId main = run_->start(profile);
    EXPECT_NE(main, 0u) << "the main window maps";
    EXPECT_TRUE(run_->titleShowsAt(titleX, titleY))
        << "its active title bar shows; the window is at " << Describe(view().place(main));
    return main;
  }
  XWindowId start(const Place& at) { return start(test::ProfileWithFrame(at.x, at.y, at.width, at.height), at.x + 40, at.y + 14); }

  // Where the manager puts a maximized window: its work area.
  Place workArea() {
    auto area = view().values(view().root(), "_NET_WORKAREA", 6 /* XA_CARDINAL */);
    if (area.size() < 4) return {0, 0, 1024, 768, true};
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]), static_cast<int>(area[3]),
            true};
  }
  bool maximizedState(XWindowId w) {
    return view().hasState(w, "_NET_WM_STATE_MAXIMIZED_VERT") && view().hasState(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
  }
  // A row of the menu bar: the bar item highlighted when the menus are entered.
  std::vector<std::uint32_t> menuBarRow(const Place& at) {
    test::ScreenImage row;
    if (!test::ReadScreen(server_->display(), at.x + 4, at.y + 33, 120, 1, row)) return {};
    return row.pels;
  }
  void wmctrl(XWindowId w, const std::string& action) {
    std::string command = "DISPLAY=" + server_->display() + " timeout 30 wmctrl -i -r " + std::to_string(w) + " " +
                          action + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  test::XView& view() { return run_->view(); }
  std::uint32_t pel(int x, int y) { return run_->pel(x, y); }
  void xdo(const std::string& args) { run_->xdo(args); }
  bool placedAt(XWindowId w, const Place& p) { return run_->placedAt(w, p); }
  static bool waitUntil(const std::function<bool()>& condition) { return test::WaitLong(condition); }

  std::unique_ptr<test::XServer> server_;
  std::unique_ptr<test::DesktopRun> run_;
};

TEST_P(AmongWindows, AltDragsMoveAndResizeTheClockAndLeaveItsMenuBarAlone) {
  Place at{200, 120, 400, 300, true};
  XWindowId main = start(at);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(placedAt(main, at)) << Describe(view().place(main));
  std::vector<std::uint32_t> bar = menuBarRow(at);
  ASSERT_FALSE(bar.empty());

  // Twice: the second one works only if the first left no menu behind,
  // which would hold the pointer.
  GrabWatch grab(server_->display(), main);
  ASSERT_TRUE(grab.ok());
  // The manager's drag: Alt and the button down, the pointer through two
  // points once the manager holds it, let go, Alt up once it gave it back.
  auto altDrag = [&](int button, int gx, int gy, const std::function<bool()>& followed) {
    grab.forget();
    xdo("mousemove " + At(gx, gy) + " keydown alt mousedown " + std::to_string(button));
    EXPECT_TRUE(waitUntil([&] { return grab.grabbed(); })) << "the manager takes the pointer";
    xdo("mousemove " + At(gx + 30, gy + 20));
    xdo("mousemove " + At(gx + 60, gy + 40));
    // A manager that reads both moves at once (openbox, starved) takes them
    // as one, which only starts its drag: the pointer is nudged and put
    // back until the manager follows it there.
    EXPECT_TRUE(waitUntil([&] {
      if (followed()) return true;
      xdo("mousemove " + At(gx + 61, gy + 41));
      xdo("mousemove " + At(gx + 60, gy + 40));
      return followed();
    })) << "the manager follows the pointer: " << Describe(view().place(main));
    xdo("mouseup " + std::to_string(button));
    EXPECT_TRUE(waitUntil([&] { return grab.ungrabbed(); })) << "the manager gives the pointer back";
    xdo("keyup alt");
  };
  for (int drag = 1; drag <= 2; ++drag) {
    SCOPED_TRACE("drag " + std::to_string(drag));
    int gx = at.x + 200, gy = at.y + 200;
    Place to{at.x + 60, at.y + 40, at.width, at.height, true};
    altDrag(1, gx, gy, [&] { return view().place(main) == to; });
    at = to;
    EXPECT_TRUE(placedAt(main, at)) << "moved by the drag: " << Describe(view().place(main));
    EXPECT_TRUE(waitUntil([&] { return pel(at.x + 40, at.y + 14) == test::kTitleBlue; })) << "drawn there";
    EXPECT_TRUE(waitUntil([&] { return menuBarRow(at) == bar; })) << "no bar item highlighted";
  }

  // Alt with the right button: the manager resizes.
  auto grown = [&] {
    Place now = view().place(main);
    return now.width > at.width + 30 && now.height > at.height + 20;
  };
  altDrag(3, at.x + at.width - 30, at.y + at.height - 30, grown);
  EXPECT_TRUE(waitUntil(grown)) << "resized: " << Describe(view().place(main));
  Place resized = view().place(main);
  EXPECT_TRUE(waitUntil([&] { return pel(resized.x + resized.width - 20, resized.y + resized.height - 20) == test::kBackground; }))
      << "the grown part painted";
  EXPECT_TRUE(waitUntil([&] { return menuBarRow(resized) == bar; })) << "no bar item highlighted";
  test::Screenshot(server_->display(), std::string("alt-drags-") + test::WindowManagerTitle(GetParam()) + ".png");
}

TEST_P(AmongWindows, TheManagersMaximizeIsTheFramesOwnAndSurvivesARestart) {
  Place normal{150, 110, 400, 320, true};
  XWindowId main = start(normal);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(placedAt(main, normal)) << Describe(view().place(main));
  Place full = workArea();

  wmctrl(main, "-b add,maximized_vert,maximized_horz");
  ASSERT_TRUE(placedAt(main, full)) << Describe(view().place(main));
  // The frame's own button now restores: the manager's maximize was the frame's.
  EXPECT_TRUE(waitUntil([&] { return pel(full.x + 40, full.y + 14) == test::kTitleBlue; }));
  xdo("mousemove " + At(full.x + full.width - 14, full.y + 12) + " click 1");
  EXPECT_TRUE(placedAt(main, normal)) << "back at its normal place: " << Describe(view().place(main));
  EXPECT_TRUE(waitUntil([&] { return !view().hasState(main, "_NET_WM_STATE_MAXIMIZED_VERT"); }));

  // Maximized by the manager again and closed so: the record says maximized.
  wmctrl(main, "-b add,maximized_vert,maximized_horz");
  ASSERT_TRUE(placedAt(main, full)) << Describe(view().place(main));
  ASSERT_TRUE(run_->closeAndWait(main)) << "the program ends";
  int fs = 0;
  auto saved = test::SavedFrame(run_->ini(), &fs);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(fs & kMaximizeFlag, kMaximizeFlag) << "saved maximized";

  // Started again: maximized, and its restore goes to the old place.
  std::ifstream in(run_->ini());
  std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  main = start(profile, full.x + 40, full.y + 14);
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(placedAt(main, full)) << Describe(view().place(main));
  EXPECT_TRUE(waitUntil([&] { return maximizedState(main); }));
  xdo("mousemove " + At(full.x + full.width - 14, full.y + 12) + " click 1");
  EXPECT_TRUE(placedAt(main, normal)) << "restored to where it was before: " << Describe(view().place(main));
}

TEST_P(AmongWindows, AClickAfterEscClosedAPulldownReachesItsTarget) {
  Place normal{180, 100, 400, 320, true};
  XWindowId main = start(normal);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(placedAt(main, normal)) << Describe(view().place(main));
  xdo("mousemove " + At(normal.x + 40, normal.y + 33) + " click 1");
  XWindowId pulldown = 0;
  ASSERT_TRUE(waitUntil([&] {
    pulldown = view().byType("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
    return pulldown && view().place(pulldown).viewable;
  })) << "the pulldown shows";
  xdo("key Escape");
  ASSERT_TRUE(waitUntil([&] { return !view().place(pulldown).viewable; }));
  // One click on the maximize button: the menus end and the frame maximizes.
  xdo("mousemove " + At(normal.x + normal.width - 14, normal.y + 12) + " click 1");
  Place full = workArea();
  EXPECT_TRUE(placedAt(main, full)) << Describe(view().place(main));
  EXPECT_TRUE(waitUntil([&] { return maximizedState(main); }));
}

INSTANTIATE_TEST_SUITE_P(Managers, AmongWindows, ::testing::Values(WindowManager::Openbox, WindowManager::Icewm, WindowManager::Xfwm4),
                         [](const auto& info) { return std::string(test::WindowManagerTitle(info.param)); });

}  // namespace
}  // namespace tavro
