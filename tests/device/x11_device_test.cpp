// The x11 device on a real X server: what it presents is what the screen
// shows, the right way up; native input arrives as the platform's events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "platform/device/device.h"
#include "support/x_client.h"
#include "support/x_screen.h"
#include "support/xvfb.h"


namespace tavro::device {
namespace {

class X11OnX : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new test::XServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->ok()) << server_->error();
    dev_ = CreateDevice("x11");
    ASSERT_TRUE(dev_);
    std::string why;
    ASSERT_TRUE(dev_->open(why)) << why;
    title_ = "tavro device test " + std::to_string(getpid());
  }

  NativeId make(Rect r, WindowKind kind = WindowKind::Normal) {
    WindowSpec spec;
    spec.rect = r;
    spec.kind = kind;
    spec.title = title_;
    spec.visible = true;
    NativeId id = dev_->createWindow(spec);
    settle();
    return id;
  }

  // Handles what the server sends for a while (exposure, focus, ...) and
  // keeps the events.
  std::vector<Event> settle(int ms = 150) {
    std::vector<Event> seen;
    std::uint64_t deadline = dev_->nowMs() + ms;
    Event e;
    while (dev_->waitEvent(e, deadline)) seen.push_back(e);
    return seen;
  }

  // Waits for an event the predicate accepts, for at most 30 seconds: a
  // loaded machine makes the test slower, not red.
  bool waitFor(const std::function<bool(const Event&)>& accept, Event* found = nullptr) {
    std::uint64_t deadline = dev_->nowMs() + 30000;
    Event e;
    while (dev_->waitEvent(e, deadline))
      if (accept(e)) {
        if (found) *found = e;
        return true;
      }
    return false;
  }

  // Handles events until the condition holds (what the server shows, what
  // it says of a window), for at most 30 seconds; the events go to `seen`.
  bool pumpUntil(const std::function<bool()>& condition, std::vector<Event>* seen = nullptr) {
    std::uint64_t deadline = dev_->nowMs() + 30000;
    Event e;
    while (!condition()) {
      if (dev_->nowMs() >= deadline) return false;
      if (dev_->waitEvent(e, dev_->nowMs() + 20) && seen) seen->push_back(e);
    }
    return true;
  }

  void fill(NativeId id, const Rect& r, std::uint32_t colour) {
    PixelBuffer b = dev_->backing(id);
    for (int y = r.yBottom; y < r.yTop; ++y)
      for (int x = r.xLeft; x < r.xRight; ++x) b.row(y)[x] = colour;
  }

  // The native (top-left) screen position of a PM desktop point.
  test::ScreenImage read(const Rect& desktop) {
    int screenTop = dev_->screenSize().cy - desktop.yTop;
    test::ScreenImage image;
    EXPECT_TRUE(test::ReadScreen(server_->display(), desktop.xLeft, screenTop, desktop.width(),
                                 desktop.height(), image));
    return image;
  }

  static int run(const std::string& command) {
    return std::system(
        ("DISPLAY=" + server_->display() + " " + command + " >/dev/null 2>&1").c_str());
  }

  static test::XServer* server_;
  std::unique_ptr<Device> dev_;
  std::string title_;
};

test::XServer* X11OnX::server_ = nullptr;

TEST_F(X11OnX, ScreenIsTheServersScreen) {
  test::ScreenSize s = test::QueryScreenSize(server_->display());
  EXPECT_EQ(dev_->screenSize(), (Size{s.width, s.height}));
  EXPECT_GE(dev_->horizontalResolution(), 0);
}

// The display's resolution: the desktop's Xft.dpi where it is set (what the
// user chose), else the screen's size in millimetres.
TEST_F(X11OnX, ResolutionIsXftDpiWhereSetElseTheScreensSize) {
  constexpr double kMetresPerInch = 0.0254;
  EXPECT_NEAR(dev_->verticalResolution(), 100 / kMetresPerInch, 3) << "Xvfb's 1024 pels in 260 mm";
  auto xprop = [&](const std::string& args) {
    std::string command = "DISPLAY=" + server_->display() + " xprop -root " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
  };
  ASSERT_EQ(xprop("-f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.antialias:\t1\nXft.dpi:\t192\n'"), 0);
  auto fine = CreateDevice("x11");
  std::string why;
  ASSERT_TRUE(fine->open(why)) << why;
  EXPECT_NEAR(fine->verticalResolution(), 192 / kMetresPerInch, 1);
  EXPECT_EQ(fine->horizontalResolution(), fine->verticalResolution());
  xprop("-remove RESOURCE_MANAGER");
}

TEST_F(X11OnX, PresentedImageIsUprightAndTrueInColour) {
  const Rect place = Rect::fromOriginSize(100, 200, 64, 48);
  NativeId id = make(place);
  ASSERT_NE(id, 0u);
  fill(id, {0, 0, 64, 24}, 0x00C00000);   // PM bottom half: red
  fill(id, {0, 24, 64, 48}, 0x000000C0);  // top half: blue
  fill(id, {0, 0, 1, 1}, 0x0000FF00);     // PM origin: green
  dev_->present(id, {0, 0, 64, 48});
  // Every pel filled is other than the neutral black a new window shows.
  ASSERT_TRUE(pumpUntil([&] {
    test::ScreenImage shown = read(place);
    return std::find(shown.pels.begin(), shown.pels.end(), 0u) == shown.pels.end();
  }));

  test::ScreenImage image = read(place);
  ASSERT_EQ(image.pels.size(), 64u * 48u);
  int top = image.y, bottom = image.y + 47;
  EXPECT_EQ(image.at(130, top), 0x0000C0u);     // PM y up: the top is blue
  EXPECT_EQ(image.at(130, bottom), 0xC00000u);  // and the bottom red
  EXPECT_EQ(image.at(100, bottom), 0x00FF00u);  // the origin pel at the bottom left
  EXPECT_EQ(image.at(163, bottom), 0xC00000u);
  EXPECT_EQ(image.at(130, top + 23), 0x0000C0u);  // the halves meet in the middle
  EXPECT_EQ(image.at(130, top + 24), 0xC00000u);
}

// A window large enough that its full present goes through shared memory
// shows the same as on a server that shares no memory (a remote display),
// where every present is a plain PutImage.
TEST(X11Sharing, LargePresentsShowTheSameWithAndWithoutSharedMemory) {
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "MIT-SHM" : "no MIT-SHM");
    test::XServer server(test::WindowManager::None,
                         shared ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"});
    ASSERT_TRUE(server.ok()) << server.error();
    auto dev = CreateDevice("x11");
    std::string why;
    ASSERT_TRUE(dev->open(why)) << why;
    const Rect place = Rect::fromOriginSize(50, 100, 480, 320);
    WindowSpec spec;
    spec.rect = place;
    spec.visible = true;
    spec.title = "tavro sharing test";
    NativeId id = dev->createWindow(spec);
    ASSERT_NE(id, 0u);
    for (int round = 0; round < 2; ++round) {  // the second draws after the first was read
      PixelBuffer b = dev->backing(id);
      ASSERT_TRUE(b.valid());
      std::uint32_t low = round ? 0x00208040 : 0x00C00000, high = round ? 0x00F0F000 : 0x000000C0;
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.row(y)[x] = y < b.height / 2 ? low : high;
      dev->present(id, {0, 0, b.width, b.height});
      Event e;
      while (dev->waitEvent(e, dev->nowMs() + 100)) {
      }
      test::ScreenImage image;
      int screenTop = dev->screenSize().cy - place.yTop;
      ASSERT_TRUE(test::ReadScreen(server.display(), place.xLeft, screenTop, place.width(), place.height(), image));
      EXPECT_EQ(image.at(place.xLeft + 240, screenTop), high) << "the top half";
      EXPECT_EQ(image.at(place.xLeft + 479, screenTop + 319), low) << "the bottom right pel";
      EXPECT_EQ(image.at(place.xLeft, screenTop + 160), low) << "the halves meet in the middle";
      EXPECT_EQ(image.at(place.xLeft, screenTop + 159), high);
    }
    dev->destroyWindow(id);
  }
}

// A tick presents many small rectangles at once (a thin line's runs): each
// reaches the screen, and nothing around them, with shared memory (one
// clipped put) and without (a put per rectangle).
TEST(X11Sharing, ManySmallRectanglesChangeExactlyThemselves) {
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "MIT-SHM" : "no MIT-SHM");
    test::XServer server(test::WindowManager::None,
                         shared ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"});
    ASSERT_TRUE(server.ok()) << server.error();
    auto dev = CreateDevice("x11");
    std::string why;
    ASSERT_TRUE(dev->open(why)) << why;
    const Rect place = Rect::fromOriginSize(60, 80, 200, 150);
    WindowSpec spec;
    spec.rect = place;
    spec.visible = true;
    spec.title = "tavro many rectangles test";
    NativeId id = dev->createWindow(spec);
    ASSERT_NE(id, 0u);
    PixelBuffer b = dev->backing(id);
    ASSERT_TRUE(b.valid());
    auto paintAll = [&](std::uint32_t colour) {
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.row(y)[x] = colour;
    };
    paintAll(0x00FFFFFF);
    dev->present(id, {0, 0, b.width, b.height});
    Event e;
    while (dev->waitEvent(e, dev->nowMs() + 100)) {
    }
    // A diagonal of single pels, a column, a row run and a box, some
    // touching, one overlapping another, one reaching past the window.
    std::vector<Rect> damage;
    for (int i = 0; i < 120; ++i) damage.push_back({20 + i, 10 + i, 21 + i, 11 + i});
    damage.push_back({5, 5, 6, 140});
    damage.push_back({30, 100, 90, 101});
    damage.push_back({150, 20, 170, 60});
    damage.push_back({160, 50, 230, 70});
    paintAll(0x00000000);  // everything changes; only the damage is presented
    b = dev->backing(id);
    dev->present(id, damage);
    while (dev->waitEvent(e, dev->nowMs() + 100)) {
    }
    test::ScreenImage image;
    int screenTop = dev->screenSize().cy - place.yTop;
    ASSERT_TRUE(test::ReadScreen(server.display(), place.xLeft, screenTop, place.width(), place.height(), image));
    long wrong = 0;
    for (int y = 0; y < place.height(); ++y)
      for (int x = 0; x < place.width(); ++x) {
        bool damaged = false;
        for (const Rect& r : damage) damaged = damaged || r.contains({x, y});
        wrong += image.at(place.xLeft + x, screenTop + place.height() - 1 - y) != (damaged ? 0u : 0xFFFFFFu);
      }
    EXPECT_EQ(wrong, 0);
    dev->destroyWindow(id);
  }
}

TEST_F(X11OnX, PresentingADamagedRectangleChangesOnlyThatPart) {
  const Rect place = Rect::fromOriginSize(300, 300, 40, 30);
  NativeId id = make(place);
  fill(id, {0, 0, 40, 30}, 0x00FFFFFF);
  dev_->present(id, {0, 0, 40, 30});
  settle(50);
  // The server reads shared pels when it comes to the put, so drawing
  // waits until the screen shows them: what is drawn and not presented
  // may show otherwise (the platform presents all it draws).
  auto shownWhite = [&] {
    test::ScreenImage shown = read(place);
    return shown.at(300, shown.y) == 0xFFFFFFu;
  };
  ASSERT_TRUE(pumpUntil(shownWhite));
  fill(id, {0, 0, 40, 30}, 0x00000000);  // all of the image changes,
  dev_->present(id, {10, 5, 20, 15});    // only this is presented
  ASSERT_TRUE(pumpUntil([&] {
    test::ScreenImage shown = read(place);
    return shown.at(315, shown.y + 29 - 10) == 0u;  // PM row 10, inside the part presented
  }));

  test::ScreenImage image = read(place);
  ASSERT_EQ(image.pels.size(), 40u * 30u);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool damaged = x >= 10 && x < 20 && y >= 5 && y < 15;  // PM rows, counted from the bottom
      ASSERT_EQ(image.at(300 + x, image.y + 29 - y), damaged ? 0u : 0xFFFFFFu) << x << "," << y;
    }
}

TEST_F(X11OnX, ExposureIsServedFromTheImageWithoutTellingThePlatform) {
  const Rect place = Rect::fromOriginSize(500, 100, 30, 20);
  WindowSpec spec;
  spec.rect = place;
  spec.title = title_;
  NativeId id = dev_->createWindow(spec);  // hidden: nothing presented yet
  fill(id, {0, 0, 30, 20}, 0x00123456);
  dev_->showWindow(id, true);  // mapping exposes it; the image is all it needs
  for (const Event& e : settle()) {
    EXPECT_NE(e.kind, EventKind::PointerMove);
    EXPECT_NE(e.kind, EventKind::Moved);
  }
  test::ScreenImage image = read(place);
  EXPECT_EQ(image.at(500, image.y), 0x123456u);
  EXPECT_EQ(image.at(529, image.y + 19), 0x123456u);
  // Covered and uncovered again by another window.
  NativeId cover = make(place);
  fill(cover, {0, 0, 30, 20}, 0x00FFFFFF);
  dev_->present(cover, {0, 0, 30, 20});
  dev_->destroyWindow(cover);
  EXPECT_TRUE(pumpUntil([&] { return read(place).at(510, image.y + 10) == 0x123456u; }));
}

TEST_F(X11OnX, ResizeKeepsTheTopLeftOnScreen) {
  NativeId id = make(Rect::fromOriginSize(100, 100, 20, 20));
  fill(id, {0, 0, 20, 20}, 0x00336699);
  dev_->present(id, {0, 0, 20, 20});
  // Grow to the right and downward: the top edge stays where it was.
  const Rect bigger{100, 60, 150, 120};
  dev_->setWindowRect(id, bigger);
  settle(50);
  EXPECT_EQ(dev_->backing(id).width, 50);
  test::ScreenImage image = read(bigger);
  EXPECT_EQ(image.at(100, image.y), 0x336699u);
  EXPECT_EQ(image.at(119, image.y + 19), 0x336699u);
  EXPECT_EQ(image.at(120, image.y), 0u);  // the new part is neutral
  EXPECT_EQ(image.at(100, image.y + 20), 0u);
}

TEST_F(X11OnX, PointerEventsCarryWindowAndDesktopPositions) {
  const Rect place = Rect::fromOriginSize(200, 100, 100, 80);
  NativeId id = make(place);
  int screenH = dev_->screenSize().cy;
  // Desktop (250, 130) is native (250, screenH - 1 - 130).
  ASSERT_EQ(run("xdotool mousemove 250 " + std::to_string(screenH - 1 - 130)), 0);
  Event e;
  ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::PointerMove; }, &e));
  EXPECT_EQ(e.window, id);
  EXPECT_EQ(e.pos, (Point{50, 30}));
  EXPECT_EQ(e.desktopPos, (Point{250, 130}));

  ASSERT_EQ(run("xdotool click 3"), 0);
  ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::ButtonDown; }, &e));
  EXPECT_EQ(e.button, 2);  // the right button is PM's button 2
  EXPECT_EQ(e.pos, (Point{50, 30}));
  ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::ButtonUp; }, &e));
}

TEST_F(X11OnX, CaptureBringsMotionFromOutsideAndFollowsAMovingWindow) {
  const Rect place = Rect::fromOriginSize(100, 100, 100, 100);
  NativeId id = make(place);
  int screenH = dev_->screenSize().cy;
  auto native = [screenH](Point p) {
    return std::to_string(p.x) + " " + std::to_string(screenH - 1 - p.y);
  };
  ASSERT_EQ(run("xdotool mousemove " + native({150, 150})), 0);
  ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::PointerMove; }));
  dev_->capturePointer(id, true);
  // Drag the window along with the pointer, as a frame drag does: the
  // window-relative position stays the same, the desktop one moves.
  for (int step = 1; step <= 3; ++step) {
    Point p{150 + 40 * step, 150};
    ASSERT_EQ(run("xdotool mousemove " + native(p)), 0);
    Event e;
    ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::PointerMove; }, &e))
        << step;
    EXPECT_EQ(e.window, id);
    EXPECT_EQ(e.desktopPos, p);
    dev_->setWindowRect(id, place.offset(40 * step, 0));
    settle(30);
  }
  // Far outside the window: still ours while captured.
  ASSERT_EQ(run("xdotool mousemove " + native({700, 600})), 0);
  Event e;
  ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::PointerMove; }, &e));
  EXPECT_EQ(e.window, id);
  EXPECT_EQ(e.desktopPos, (Point{700, 600}));
  EXPECT_EQ(e.pos, (Point{700 - 220, 600 - 100}));
  dev_->capturePointer(id, false);
  ASSERT_EQ(run("xdotool mousemove " + native({800, 650})), 0);
  for (const Event& later : settle(300)) EXPECT_NE(later.kind, EventKind::PointerMove);
}

TEST_F(X11OnX, KeysArriveWithTheirCharacters) {
  const Rect place = Rect::fromOriginSize(400, 400, 100, 100);
  NativeId id = make(place);
  ASSERT_EQ(run("xdotool mousemove 450 " + std::to_string(dev_->screenSize().cy - 450)), 0);
  settle();
  struct Case {
    const char* keys;
    Key key;
    std::uint32_t ch;
    std::uint32_t mods;
  };
  const Case cases[] = {
      {"a", Key::Character, 'a', 0},
      {"shift+a", Key::Character, 'A', kShift},
      {"shift+1", Key::Character, '!', kShift},
      {"alt+f", Key::Character, 'f', kAlt},  // no text with Alt: from the key itself
      {"alt+shift+f", Key::Character, 'F', kAlt | kShift},
      {"alt+shift+1", Key::Character, '!', kAlt | kShift},
      {"ctrl+c", Key::Character, 'c', kCtrl},
      {"Return", Key::Enter, 0x0D, 0},
      {"Escape", Key::Escape, 0x1B, 0},
      {"space", Key::Space, ' ', 0},
      {"Tab", Key::Tab, 0x09, 0},
      {"shift+Tab", Key::Tab, 0x09, kShift},
      {"BackSpace", Key::Backspace, 0x08, 0},
      {"F10", Key::F10, 0, 0},
      {"Left", Key::Left, 0, 0},
      {"Home", Key::Home, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string("xdotool key ") + c.keys), 0);
    Event e;
    ASSERT_TRUE(waitFor(
        [](const Event& ev) {
          return ev.kind == EventKind::KeyDown && ev.key != Key::Shift && ev.key != Key::Ctrl &&
                 ev.key != Key::Alt;
        },
        &e))
        << c.keys;
    EXPECT_EQ(e.window, id) << c.keys;
    EXPECT_EQ(e.key, c.key) << c.keys;
    EXPECT_EQ(e.ch, c.ch) << c.keys;
    EXPECT_EQ(e.mods, c.mods) << c.keys;
    settle(20);  // the releases
  }
}

TEST_F(X11OnX, WindowManagerMovesAndClosesAreReported) {
  const Rect place = Rect::fromOriginSize(100, 100, 60, 40);
  NativeId id = make(place);
  dev_->setWindowRect(id, place.offset(10, 10));  // our own move is no news
  for (const Event& e : settle()) EXPECT_NE(e.kind, EventKind::Moved);

  unsigned long xid = test::FindWindowByTitle(server_->display(), title_);
  ASSERT_NE(xid, 0u);
  int screenH = dev_->screenSize().cy;
  ASSERT_EQ(
      run("xdotool windowmove " + std::to_string(xid) + " 500 " + std::to_string(screenH - 300)),
      0);
  Event e;
  ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::Moved; }, &e));
  EXPECT_EQ(e.window, id);
  EXPECT_EQ(e.rect, (Rect{500, 260, 560, 300}));  // native top 300 from the top: PM top 300

  ASSERT_TRUE(test::SendCloseRequest(server_->display(), xid));
  std::vector<Event> seen;
  ASSERT_TRUE(waitFor([](const Event& ev) { return ev.kind == EventKind::CloseRequest; }, &e));
  EXPECT_EQ(e.window, id);
  // Closing the last window is a request, not the end of the program.
  for (const Event& later : settle()) EXPECT_NE(later.kind, EventKind::Terminate);
}

TEST_F(X11OnX, APulldownNeverTakesTheFocus) {
  NativeId frame = make(Rect::fromOriginSize(100, 100, 200, 200));
  NativeId menu = make(Rect::fromOriginSize(150, 150, 60, 80), WindowKind::Popup);
  dev_->raiseWindow(menu);
  // The pointer over the pulldown, a key typed: the frame hears it.
  ASSERT_EQ(run("xdotool mousemove 180 " + std::to_string(dev_->screenSize().cy - 1 - 200)), 0);
  ASSERT_EQ(run("xdotool key x"), 0);
  Event e;
  bool sawFocusOut = false;
  ASSERT_TRUE(waitFor(
      [&](const Event& ev) {
        sawFocusOut = sawFocusOut || ev.kind == EventKind::FocusOut;
        return ev.kind == EventKind::KeyDown;
      },
      &e));
  EXPECT_EQ(e.window, frame);
  EXPECT_EQ(e.ch, static_cast<std::uint32_t>('x'));
  EXPECT_FALSE(sawFocusOut);
  // And it shows what it is given, above the frame.
  fill(menu, {0, 0, 60, 80}, 0x00808000);
  dev_->present(menu, {0, 0, 60, 80});
  EXPECT_TRUE(pumpUntil([&] {
    return read(Rect::fromOriginSize(150, 150, 60, 80)).at(150, dev_->screenSize().cy - 230) == 0x808000u;
  }));
}

TEST_F(X11OnX, TitleAndTaskbarEntryAreNative) {
  WindowSpec spec;
  spec.rect = Rect::fromOriginSize(10, 10, 30, 30);
  spec.title = "before";
  NativeId id = dev_->createWindow(spec);  // hidden
  dev_->setTitle(id, title_);
  settle(30);
  unsigned long xid = test::FindWindowByTitle(server_->display(), title_);
  ASSERT_NE(xid, 0u);
  const std::string skip = "_NET_WM_STATE_SKIP_TASKBAR";
  EXPECT_FALSE(test::WindowHasState(server_->display(), xid, skip));
  dev_->setTaskbarVisible(id, false);
  EXPECT_TRUE(pumpUntil([&] { return test::WindowHasState(server_->display(), xid, skip); }));
  dev_->setTaskbarVisible(id, true);
  EXPECT_TRUE(pumpUntil([&] { return !test::WindowHasState(server_->display(), xid, skip); }));

  NativeId menu = make(Rect::fromOriginSize(50, 50, 30, 30), WindowKind::Popup);
  dev_->setTitle(menu, title_ + " menu");
  unsigned long menuXid = 0;
  ASSERT_TRUE(pumpUntil([&] { return (menuXid = test::FindWindowByTitle(server_->display(), title_ + " menu")) != 0; }));
  EXPECT_TRUE(test::WindowHasState(server_->display(), menuXid, skip));
}

Device* gDevice = nullptr;
void OnSignal(int) { gDevice->requestTerminate(); }

TEST_F(X11OnX, ASignalWakesTheWaitWithTerminate) {
  make(Rect::fromOriginSize(0, 0, 10, 10));
  gDevice = dev_.get();
  auto old = std::signal(SIGUSR1, OnSignal);
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(getpid(), SIGUSR1);
  });
  Event e;
  // Without the wake-up this would sleep the full minute and return false.
  bool got = dev_->waitEvent(e, dev_->nowMs() + 60000);
  sender.join();
  std::signal(SIGUSR1, old);
  ASSERT_TRUE(got);
  EXPECT_EQ(e.kind, EventKind::Terminate);
}

TEST_F(X11OnX, WaitWithoutEventsSleepsToTheDeadline) {
  make(Rect::fromOriginSize(0, 0, 10, 10));
  settle();
  std::uint64_t deadline = dev_->nowMs() + 200;
  Event e;
  EXPECT_FALSE(dev_->waitEvent(e, deadline));
  EXPECT_GE(dev_->nowMs(), deadline);
  dev_->beep();  // silent or a tone; never an error
  EXPECT_FALSE(dev_->waitEvent(e, dev_->nowMs() + 300));
}

// Monitors as RandR lists them (xrandr sets them, as a desktop's display
// settings would): the primary (else the first) first, the desktop's origin
// at its lower left, the windows' desktop places following a new origin.
TEST_F(X11OnX, MonitorsComeFromRandrAndFollowItsChanges) {
  EXPECT_EQ(dev_->monitors(), (std::vector<Rect>{{0, 0, 1024, 768}})) << "the screen alone";
  NativeId id = make(Rect::fromOriginSize(700, 300, 100, 80));
  auto listed = [&](const Rect& r) {
    auto all = dev_->monitors();
    return std::find(all.begin(), all.end(), r) != all.end();
  };
  // Setting a monitor notifies nobody; a change of the screen's size in
  // millimetres does, as a monitor plugged in would.
  int nudges = 0;
  auto xrandr = [&](const std::string& args) {
    ASSERT_EQ(run("xrandr " + args), 0) << args;
    ASSERT_EQ(run("xrandr --fbmm " + std::to_string(260 + (++nudges % 2)) + "x195"), 0);
  };
  auto changed = [&] { return waitFor([](const Event& e) { return e.kind == EventKind::DisplayChanged; }); };

  xrandr("--setmonitor LEFT 512/128x768/192+0+0 none --setmonitor RIGHT 512/128x768/192+512+0 none");
  ASSERT_TRUE(changed());
  pumpUntil([&] { return dev_->monitors().front() == Rect{0, 0, 512, 768} && listed({512, 0, 1024, 768}); });
  EXPECT_EQ(dev_->monitors().front(), (Rect{0, 0, 512, 768}));
  EXPECT_TRUE(listed({512, 0, 1024, 768}));
  EXPECT_EQ(dev_->screenSize(), (Size{512, 768}));

  // The left one gone (with the server's own monitor that spans both
  // halves listed after the right one): the origin moves to the right half,
  // and the window, which stays where it is, has a new desktop place.
  xrandr("--delmonitor LEFT");
  Event moved;
  ASSERT_TRUE(waitFor([](const Event& e) { return e.kind == EventKind::Moved; }, &moved));
  EXPECT_EQ(moved.window, id);
  EXPECT_EQ(moved.rect, Rect::fromOriginSize(188, 300, 100, 80));
  pumpUntil([&] { return listed({-512, 0, 512, 768}); });
  EXPECT_EQ(dev_->monitors().front(), (Rect{0, 0, 512, 768}));
  EXPECT_TRUE(listed({-512, 0, 512, 768})) << "the whole screen, from the new origin";

  xrandr("--delmonitor RIGHT");
  ASSERT_TRUE(changed());
  pumpUntil([&] { return dev_->monitors() == std::vector<Rect>{{0, 0, 1024, 768}}; });
  EXPECT_EQ(dev_->monitors(), (std::vector<Rect>{{0, 0, 1024, 768}}));
  dev_->destroyWindow(id);
}

// What tells the platform that a key let go was not alone: another client
// took the keyboard meanwhile (a window manager's move), or the pointer
// moved where the program never saw it.
TEST_F(X11OnX, AnotherClientsGrabOrAnUnseenPointerMoveIsAnInterruption) {
  NativeId id = make(Rect::fromOriginSize(100, 100, 200, 200));
  ASSERT_EQ(run("xdotool mousemove 200 568"), 0);  // inside: seen
  ASSERT_TRUE(waitFor([](const Event& e) { return e.kind == EventKind::PointerMove; }));
  ASSERT_EQ(run("xdotool key a"), 0);
  ASSERT_TRUE(waitFor([](const Event& e) { return e.kind == EventKind::KeyUp; }));
  auto interrupted = [](const Event& e) { return e.kind == EventKind::Interrupted; };

  xcb_connection_t* c = xcb_connect(server_->display().c_str(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
  ASSERT_TRUE(grab && grab->status == XCB_GRAB_STATUS_SUCCESS);
  std::free(grab);
  EXPECT_TRUE(waitFor(interrupted)) << "the grab";
  xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  xcb_disconnect(c);
  settle();

  // Moved while another client held the pointer: no motion reached it.
  c = xcb_connect(server_->display().c_str(), nullptr);
  xcb_grab_pointer_reply_t* held = xcb_grab_pointer_reply(
      c, xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
  std::free(held);
  ASSERT_EQ(run("xdotool mousemove 250 600"), 0);
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_disconnect(c);
  ASSERT_EQ(run("xdotool keydown shift keyup shift"), 0);
  std::vector<Event> seen;
  pumpUntil([&] { return std::any_of(seen.begin(), seen.end(), [](const Event& e) { return e.kind == EventKind::KeyDown; }); },
            &seen);
  std::size_t gap = seen.size(), key = seen.size();
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].kind == EventKind::Interrupted && gap == seen.size()) gap = i;
    if (seen[i].kind == EventKind::KeyDown && key == seen.size()) key = i;
  }
  EXPECT_LT(gap, key) << "said before the key";
  EXPECT_LT(key, seen.size()) << "and the key still comes";
  dev_->destroyWindow(id);
}

}  // namespace
}  // namespace tavro::device
