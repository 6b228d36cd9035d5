// The headless device's desktop: backing images, stacking, presents, the
// virtual clock and the wait.
#include "platform/device/headless.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace tavro::device {
namespace {

// New windows are stacked on top of the earlier ones, so the order of these calls matters to the
// stacking tests.
NativeId Make(HeadlessDevice& dev, Rect r, bool visible = true,
              WindowKind kind = WindowKind::Normal) {
  WindowSpec spec;
  spec.rect = r;
  spec.visible = visible;
  spec.kind = kind;
  spec.title = "w";
  return dev.createWindow(spec);
}

// Writes the backing image only and presents nothing. That is enough for pel and desktopPel, which
// read the backing image, but not for screen.
void Fill(HeadlessDevice& dev, NativeId id, std::uint32_t colour) {
  PixelBuffer b = dev.backing(id);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) b.row(y)[x] = colour;
}

// row(y) counts from the bottom while storage counts from the top: in a window 40 rows high, row 0
// is storage row 39 and starts at index 39 * 30 = 1170. The stride is in bytes, 30 * 4 = 120.
TEST(HeadlessBacking, NewWindowIsNeutralAndRowsRunTopFirst) {
  HeadlessDevice dev;
  NativeId id = Make(dev, Rect::fromOriginSize(10, 20, 30, 40));
  PixelBuffer b = dev.backing(id);
  ASSERT_TRUE(b.valid());
  EXPECT_EQ(b.width, 30);
  EXPECT_EQ(b.height, 40);
  EXPECT_EQ(b.stride, 30 * 4);
  EXPECT_EQ(dev.pel(id, {0, 0}), 0u);
  EXPECT_EQ(dev.pel(id, {29, 39}), 0u);
  // PM row 0 is the bottom row: the last one in storage.
  b.row(0)[0] = 0x00FF0000;
  EXPECT_EQ(b.pixels[39 * 30], 0x00FF0000u);
  EXPECT_EQ(dev.pel(id, {0, 0}), 0x00FF0000u);
  EXPECT_EQ(dev.desktopPel({10, 20}), 0x00FF0000u);
}

// Going from 4 rows to 2 keeps the upper two: old row 3 becomes row 1, old row 2 becomes row 0,
// and old rows 1 and 0 are lost. The two new columns are added at the right.
TEST(HeadlessBacking, ResizeKeepsContentAnchoredAtTopLeft) {
  HeadlessDevice dev;
  NativeId id = Make(dev, Rect::fromOriginSize(0, 0, 4, 4));
  PixelBuffer b = dev.backing(id);
  b.row(3)[0] = 0x00111111;  // top left
  b.row(0)[3] = 0x00222222;  // bottom right
  dev.setWindowRect(id, Rect::fromOriginSize(5, 5, 6, 2));
  // The buffer fetched earlier describes the 4 by 4 image, so it must be fetched again after a
  // resize.
  b = dev.backing(id);
  ASSERT_EQ(b.width, 6);
  ASSERT_EQ(b.height, 2);
  EXPECT_EQ(dev.pel(id, {0, 1}), 0x00111111u);  // still the top left
  for (int x = 0; x < 6; ++x) EXPECT_NE(dev.pel(id, {x, 0}), 0x00222222u) << x;  // cut off
  EXPECT_EQ(dev.pel(id, {5, 1}), 0u);  // grown part is neutral
  EXPECT_EQ(dev.state(id)->rect, Rect::fromOriginSize(5, 5, 6, 2));
}

// A right or top edge below its opposite gives size 0 at the given origin: {10,10,0,0} is kept as
// an empty rectangle at (10,10).
TEST(HeadlessBacking, DegenerateAndRunawaySizesAreClamped) {
  HeadlessDevice dev;
  NativeId empty = Make(dev, Rect{10, 10, 10, 10});
  EXPECT_FALSE(dev.backing(empty).valid());
  NativeId negative = Make(dev, Rect{10, 10, 0, 0});
  EXPECT_FALSE(dev.backing(negative).valid());
  EXPECT_EQ(dev.state(negative)->rect, Rect::fromOriginSize(10, 10, 0, 0));
  dev.present(negative, {0, 0, 5, 5});
  EXPECT_EQ(dev.presentedPels(), 0);
  // Unclamped, this would ask for 2^30 pels by 3 rows by 4 bytes, or 12 GiB.
  NativeId huge = Make(dev, Rect{0, 0, 1 << 30, 3});
  EXPECT_EQ(dev.backing(huge).width, kMaxWindowExtent);
  // Reads outside a window or of an unknown id give 0, so a test can't tell them from a neutral
  // pel.
  EXPECT_EQ(dev.pel(huge, {-1, 0}), 0u);
  EXPECT_EQ(dev.pel(999, {0, 0}), 0u);
  EXPECT_FALSE(dev.backing(999).valid());
}

TEST(HeadlessBacking, WritePngStoresTheImageUpright) {
  HeadlessDevice dev;
  NativeId id = Make(dev, Rect::fromOriginSize(0, 0, 8, 6));
  Fill(dev, id, 0x000000FF);
  dev.backing(id).row(5)[0] = 0x00FF0000;  // PM top left
  std::string path = testing::TempDir() + "headless_png_test.png";
  ASSERT_TRUE(dev.writePng(id, path));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 8);
  EXPECT_EQ(cairo_image_surface_get_height(s), 6);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  // The mask drops the top byte, which holds alpha or nothing depending on the format cairo picks
  // for the file.
  EXPECT_EQ(data[0] & 0xFFFFFF, 0xFF0000u);  // first row in the file is the top row
  EXPECT_EQ(data[1] & 0xFFFFFF, 0x0000FFu);
  cairo_surface_destroy(s);
  std::remove(path.c_str());
  // An unknown window and a path that can't be written are both reported by the return value.
  EXPECT_FALSE(dev.writePng(999, path));
  EXPECT_FALSE(dev.writePng(id, "/nonexistent-dir/x.png"));
}

TEST(HeadlessStacking, PointsResolveThroughVisibleWindowsTopFirst) {
  HeadlessDevice dev;
  NativeId a = Make(dev, Rect{0, 0, 100, 100});
  NativeId b = Make(dev, Rect{50, 50, 150, 150});
  // Created last and larger than the others, so it would win at nearly every point below if hidden
  // windows were not skipped.
  NativeId hidden = Make(dev, Rect{0, 0, 200, 200}, false);
  Fill(dev, a, 0x00AAAAAA);
  Fill(dev, b, 0x00BBBBBB);
  Fill(dev, hidden, 0x00CCCCCC);

  struct Case {
    Point p;
    NativeId window;
    std::uint32_t pel;
  };
  // Asks the same point two ways, for the window and for the colour, so that hit testing and the
  // composed picture can't drift apart.
  auto check = [&](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      EXPECT_EQ(dev.topmostAt(c.p), c.window) << c.p.x << "," << c.p.y;
      EXPECT_EQ(dev.desktopPel(c.p), c.pel) << c.p.x << "," << c.p.y;
    }
  };
  check({{{10, 10}, a, 0x00AAAAAA},
         {{75, 75}, b, 0x00BBBBBB},  // created later: on top
         {{149, 149}, b, 0x00BBBBBB},
         {{150, 150}, 0, 0},  // right and top edges are outside
         {{-1, 0}, 0, 0},
         {{180, 20}, 0, 0}});  // only the hidden window is there

  dev.raiseWindow(a);
  check({{{75, 75}, a, 0x00AAAAAA}, {{120, 120}, b, 0x00BBBBBB}});
  dev.showWindow(hidden, true);
  // Shown where it was stacked: above b (created later), below the raised a.
  check({{{75, 75}, a, 0x00AAAAAA},
         {{120, 120}, hidden, 0x00CCCCCC},
         {{180, 20}, hidden, 0x00CCCCCC}});
  dev.showWindow(hidden, false);
  dev.destroyWindow(a);
  check({{{10, 10}, 0, 0}, {{75, 75}, b, 0x00BBBBBB}});
  // The list runs from bottom to top and includes hidden windows.
  EXPECT_EQ(dev.windows(), (std::vector<NativeId>{b, hidden}));
  EXPECT_EQ(dev.state(a), nullptr);
}

// The kind sets the initial taskbar state, on for a normal window and off for a popup;
// setTaskbarVisible changes it afterwards.
TEST(HeadlessStacking, TitlesAndTaskbarPresenceAreRecorded) {
  HeadlessDevice dev;
  NativeId frame = Make(dev, Rect{0, 0, 10, 10});
  NativeId menu = Make(dev, Rect{0, 0, 10, 10}, true, WindowKind::Popup);
  EXPECT_TRUE(dev.state(frame)->inTaskbar);
  EXPECT_FALSE(dev.state(menu)->inTaskbar);
  dev.setTitle(frame, "Tavro");
  dev.setTaskbarVisible(frame, false);
  EXPECT_EQ(dev.state(frame)->title, "Tavro");
  EXPECT_FALSE(dev.state(frame)->inTaskbar);
  EXPECT_EQ(dev.state(menu)->kind, WindowKind::Popup);
}

TEST(HeadlessPresent, RecordsClippedRectanglesAndCountsPels) {
  HeadlessDevice dev;
  // Recording is off by default and has to be turned on before the first present that a test wants
  // to see.
  dev.keepPresented();
  NativeId id = Make(dev, Rect::fromOriginSize(100, 100, 20, 10));
  dev.present(id, {0, 0, 5, 2});
  dev.present(id, {15, 5, 40, 40});   // clipped to the window
  dev.present(id, {30, 30, 40, 40});  // wholly outside: nothing
  dev.present(999, {0, 0, 5, 5});
  auto presented = dev.takePresented();
  ASSERT_EQ(presented.size(), 2u);
  EXPECT_EQ(presented[0], std::make_pair(id, Rect{0, 0, 5, 2}));
  EXPECT_EQ(presented[1], std::make_pair(id, Rect{15, 5, 20, 10}));
  // The first rectangle is 5 by 2. The second is cut to {15,5,20,10}, which is 5 by 5. The outside
  // one and the unknown window add nothing.
  EXPECT_EQ(dev.presentedPels(), 10 + 25);
  EXPECT_TRUE(dev.takePresented().empty());
}

// The screen image shows a pel as the backing image had it when a present
// last covered it: drawing alone changes nothing there.
TEST(HeadlessPresent, ScreenShowsOnlyWhatWasPresented) {
  HeadlessDevice dev;
  // Must come before the presents, which are what fill the screen image.
  dev.keepScreen();
  NativeId id = Make(dev, Rect::fromOriginSize(100, 100, 20, 10));
  PixelBuffer b = dev.backing(id);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) b.row(y)[x] = 0x00123456;
  dev.present(id, {2, 1, 6, 3});
  dev.present(id, {18, 8, 30, 30});  // clipped to the window
  b.row(1)[2] = 0x00FFFFFF;          // drawn after its present: not shown
  PixelBuffer shown = dev.screen(id);
  ASSERT_TRUE(shown.valid());
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      // The first present covers x 2 to 5 and y 1 to 2, the second is cut to x 18 to 19 and y 8 to
      // 9. Pel (2,1) must still show the old colour, which proves that the present took a copy.
      bool presented = (x >= 2 && x < 6 && y >= 1 && y < 3) || (x >= 18 && y >= 8);
      ASSERT_EQ(shown.at(x, y), presented ? 0x00123456u : 0u) << x << "," << y;
    }
}

// A program runs on the headless device for as long as it likes
// (TAVRO_DEVICE=headless): what it presents is counted, never piled up.
TEST(HeadlessPresent, KeepsNothingPresentedUnlessATestAsks) {
  auto program = CreateDevice("headless");
  ASSERT_NE(program, nullptr);
  // The cast holds only because the name "headless" yields this class.
  auto& dev = static_cast<HeadlessDevice&>(*program);
  NativeId id = Make(dev, Rect::fromOriginSize(0, 0, 64, 64));
  for (int i = 0; i < 10000; ++i) dev.present(id, {0, 0, 8, 8});
  // Each present is 8 by 8, or 64 pels, so the counter runs even while nothing is recorded.
  EXPECT_EQ(dev.presentedPels(), 10000 * 64);
  EXPECT_TRUE(dev.takePresented().empty());
  // Recording starts here: the earlier 10000 presents don't turn up in the list.
  dev.keepPresented();
  dev.present(id, {0, 0, 8, 8});
  EXPECT_EQ(dev.takePresented().size(), 1u);
}

// failOpen takes effect on the next open, even after one that succeeded, and its text comes back
// in why unchanged.
TEST(HeadlessOpen, ReportsAConfiguredFailure) {
  HeadlessDevice dev({640, 480}, 4000);
  std::string why;
  EXPECT_TRUE(dev.open(why));
  EXPECT_EQ(dev.screenSize(), (Size{640, 480}));
  EXPECT_EQ(dev.horizontalResolution(), 4000);
  dev.failOpen("No X display: DISPLAY is not set.");
  EXPECT_FALSE(dev.open(why));
  EXPECT_EQ(why, "No X display: DISPLAY is not set.");
}

// --- the wait ---

TEST(HeadlessWait, QueuedEventsComeFirstThenTerminateThenTheDeadline) {
  HeadlessDevice dev;
  NativeId id = Make(dev, Rect{0, 0, 10, 10});
  dev.advance(500);
  dev.requestClose(id);
  // Requested before the pointer moves but delivered after it: the request waits outside the queue
  // and is looked at once the queue is empty. Handing out events doesn't move the clock, which
  // stays at 500.
  dev.requestTerminate();
  dev.movePointer({1, 1});
  Event e;
  ASSERT_TRUE(dev.waitEvent(e, 1000));
  EXPECT_EQ(e.kind, EventKind::CloseRequest);
  EXPECT_EQ(e.window, id);
  EXPECT_EQ(e.timeMs, 500u);
  ASSERT_TRUE(dev.waitEvent(e, 1000));
  EXPECT_EQ(e.kind, EventKind::PointerMove);
  ASSERT_TRUE(dev.waitEvent(e, 1000));
  EXPECT_EQ(e.kind, EventKind::Terminate);
  EXPECT_EQ(dev.nowMs(), 500u);
  // One request, one Terminate; then the clock runs to the deadline.
  EXPECT_FALSE(dev.waitEvent(e, 1000));
  EXPECT_EQ(dev.nowMs(), 1000u);
  EXPECT_FALSE(dev.waitEvent(e, 400));  // a deadline already passed
  EXPECT_EQ(dev.nowMs(), 1000u);
}

// Running the clock to this deadline would take it to its highest value, so the wait ends the
// program instead and leaves the clock at 0.
TEST(HeadlessWait, WithoutDeadlineOrHookTheProgramIsEnded) {
  HeadlessDevice dev;
  Event e;
  ASSERT_TRUE(dev.waitEvent(e, UINT64_MAX));
  EXPECT_EQ(e.kind, EventKind::Terminate);
  EXPECT_EQ(dev.nowMs(), 0u);
}

// The hook is asked only when the queue is empty, and true means ask again. Call 1 moves the clock
// to 300, and call 2 queues a press and a release. The release is then served from the queue
// without a call. Call 3 returns false, so the clock runs to 1000.
TEST(HeadlessWait, IdleHookDrivesTheScenario) {
  HeadlessDevice dev;
  NativeId id = Make(dev, Rect{0, 0, 10, 10});
  int calls = 0;
  dev.setIdleHook([&](HeadlessDevice& d) {
    ++calls;
    if (calls == 1) d.advance(300);  // time passes, nothing happens
    if (calls == 2) d.click(1, {5, 5});
    return calls <= 2;
  });
  Event e;
  ASSERT_TRUE(dev.waitEvent(e, 1000));
  EXPECT_EQ(e.kind, EventKind::ButtonDown);
  EXPECT_EQ(e.window, id);
  EXPECT_EQ(e.timeMs, 300u);
  EXPECT_EQ(calls, 2);
  ASSERT_TRUE(dev.waitEvent(e, 1000));
  EXPECT_EQ(e.kind, EventKind::ButtonUp);
  EXPECT_FALSE(dev.waitEvent(e, 1000));  // the hook has nothing more
  EXPECT_EQ(dev.nowMs(), 1000u);
  EXPECT_EQ(calls, 3);
}

// A hook that returns true but leaves both clock and queue as they were counts as idle. It is
// called once per wait, so two waits make two calls, where trusting its answer would have meant
// 1000 calls in the first wait alone.
TEST(HeadlessWait, HookThatClaimsProgressButChangesNothingDoesNotSpin) {
  HeadlessDevice dev;
  int calls = 0;
  dev.setIdleHook([&](HeadlessDevice&) { return ++calls < 1000; });
  Event e;
  EXPECT_FALSE(dev.waitEvent(e, 250));
  EXPECT_EQ(dev.nowMs(), 250u);
  ASSERT_TRUE(dev.waitEvent(e, UINT64_MAX));
  EXPECT_EQ(e.kind, EventKind::Terminate);
  EXPECT_EQ(calls, 2);
}

// The hook takes the clock from 0 to 5000, past the deadline of 1000. The wait reports a timeout
// and does not set the clock back to the deadline.
TEST(HeadlessWait, HookAdvancingPastTheDeadlineEndsTheWait) {
  HeadlessDevice dev;
  dev.setIdleHook([](HeadlessDevice& d) {
    d.advance(5000);
    return true;
  });
  Event e;
  EXPECT_FALSE(dev.waitEvent(e, 1000));
  EXPECT_EQ(dev.nowMs(), 5000u);  // the clock never runs backwards
}

// A signal handler gets no context of its own, so the device is reached through this global. It
// points at a local of the test below and is valid only while that test runs.
HeadlessDevice* gSignalled = nullptr;
void OnSignal(int) { gSignalled->requestTerminate(); }

TEST(HeadlessWait, TerminateCanBeRequestedFromASignalHandler) {
  HeadlessDevice dev;
  gSignalled = &dev;
  // The old handler is put back before the device goes out of scope, so a later signal can't reach
  // a dead pointer.
  auto old = std::signal(SIGUSR1, OnSignal);
  // raise returns only after the handler has run, so the request is in place before the wait
  // begins and the clock has no reason to leave 0.
  std::raise(SIGUSR1);
  std::signal(SIGUSR1, old);
  Event e;
  ASSERT_TRUE(dev.waitEvent(e, 1000));
  EXPECT_EQ(e.kind, EventKind::Terminate);
  EXPECT_EQ(dev.nowMs(), 0u);
}

}  // namespace
}  // namespace tavro::device
