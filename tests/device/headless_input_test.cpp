// Injected input on the headless device: pointer routing, capture and the
// keyboard focus.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/headless.h"

namespace tavro::device {
namespace {

// The device is a member, so each test starts with its own windows, event queue and clock at zero.
class HeadlessInput : public testing::Test {
 protected:
  NativeId make(Rect r, bool visible = true, WindowKind kind = WindowKind::Normal) {
    WindowSpec spec;
    spec.rect = r;
    spec.visible = visible;
    spec.kind = kind;
    return dev.createWindow(spec);
  }
  // The deadline is the present moment, so this takes what is queued and leaves the virtual clock
  // where it stands.
  std::vector<Event> drain() {
    std::vector<Event> out;
    Event e;
    while (dev.waitEvent(e, dev.nowMs())) out.push_back(e);
    return out;
  }
  // The window that hears a key typed now.
  NativeId keyTarget() {
    // Older events go first, or the front one below might not be the key. A test that calls
    // keyTarget therefore loses whatever it had queued. The result 0 means that no window got the
    // key.
    drain();
    dev.keyDown(Key::Character, 'a');
    auto events = drain();
    return events.empty() ? 0 : events.front().window;
  }

  HeadlessDevice dev;
};

// Positions are relative to the window's lower left corner: (150,120) less (100,100) is (50,20),
// and (250,260) less (200,200) is (50,60). The second point lies in both windows and goes to the
// later one.
TEST_F(HeadlessInput, PointerGoesToTheTopmostWindowInItsCoordinates) {
  NativeId low = make(Rect{100, 100, 300, 300});
  NativeId high = make(Rect{200, 200, 400, 400});
  dev.advance(42);
  dev.movePointer({150, 120});
  dev.movePointer({250, 260});
  dev.movePointer({500, 500});  // bare desktop: nobody
  auto events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EventKind::PointerMove);
  EXPECT_EQ(events[0].window, low);
  EXPECT_EQ(events[0].pos, (Point{50, 20}));
  EXPECT_EQ(events[0].desktopPos, (Point{150, 120}));
  EXPECT_EQ(events[0].timeMs, 42u);
  EXPECT_EQ(events[1].window, high);
  EXPECT_EQ(events[1].pos, (Point{50, 60}));
}

// Three events go to a, whose origin is (0,0), so its window positions equal the desktop ones even
// when negative. Only the last move, after the release by a itself, reaches b.
TEST_F(HeadlessInput, CaptureKeepsThePointerOnOneWindowUntilReleased) {
  NativeId a = make(Rect{0, 0, 100, 100});
  NativeId b = make(Rect{200, 0, 300, 100});
  dev.capturePointer(a, true);
  dev.movePointer({250, 50});
  dev.movePointer({-20, 150});   // off every window
  dev.capturePointer(b, false);  // not the capturing window: no effect
  dev.releaseButton(1, {250, 50});
  dev.capturePointer(a, false);
  dev.movePointer({250, 50});
  auto events = drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].window, a);
  EXPECT_EQ(events[0].pos, (Point{250, 50}));
  EXPECT_EQ(events[1].window, a);
  EXPECT_EQ(events[1].pos, (Point{-20, 150}));
  EXPECT_EQ(events[2].kind, EventKind::ButtonUp);
  EXPECT_EQ(events[2].window, a);
  EXPECT_EQ(events[3].window, b);
}

// Both moves are to the same point over b. Had the capture outlived the hiding or the destroying,
// they would not have been delivered to b.
TEST_F(HeadlessInput, HidingOrDestroyingTheCapturingWindowReleasesCapture) {
  NativeId a = make(Rect{0, 0, 100, 100});
  NativeId b = make(Rect{200, 0, 300, 100});
  dev.capturePointer(a, true);
  dev.showWindow(a, false);
  dev.movePointer({250, 50});
  dev.showWindow(a, true);
  // Hiding dropped the capture, so it has to be taken again for the destroy to have something to
  // release.
  dev.capturePointer(a, true);
  dev.destroyWindow(a);
  dev.movePointer({250, 50});
  auto events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].window, b);
  EXPECT_EQ(events[1].window, b);
}

// The window already has the focus as the last one created, so the click adds no focus events and
// the count is two.
TEST_F(HeadlessInput, ButtonsCarryTheirNumber) {
  make(Rect{0, 0, 100, 100});
  dev.click(2, {10, 10});
  auto events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EventKind::ButtonDown);
  EXPECT_EQ(events[0].button, 2);
  EXPECT_EQ(events[1].kind, EventKind::ButtonUp);
  EXPECT_EQ(events[1].button, 2);
}

// Creating, raising or showing a normal window gives it the focus if it is visible. When the
// focused one goes, the topmost visible normal window follows.
TEST_F(HeadlessInput, KeysGoToTheFocusedNormalWindow) {
  EXPECT_EQ(keyTarget(), 0u);  // no window: the keys are not ours
  NativeId hidden = make(Rect{0, 0, 50, 50}, false);
  EXPECT_EQ(keyTarget(), 0u);
  NativeId first = make(Rect{0, 0, 100, 100});
  EXPECT_EQ(keyTarget(), first);
  NativeId second = make(Rect{200, 0, 300, 100});
  EXPECT_EQ(keyTarget(), second);  // the last created
  make(Rect{0, 0, 40, 40}, true, WindowKind::Popup);
  EXPECT_EQ(keyTarget(), second);  // a pulldown never takes the focus
  dev.raiseWindow(first);
  EXPECT_EQ(keyTarget(), first);
  dev.showWindow(hidden, true);
  EXPECT_EQ(keyTarget(), hidden);  // mapped: focused
  dev.showWindow(hidden, false);
  EXPECT_EQ(keyTarget(), first);  // back to the topmost visible frame
  // The popup is still visible and newer than second, yet it is passed over here as well.
  dev.destroyWindow(first);
  EXPECT_EQ(keyTarget(), second);
}

TEST_F(HeadlessInput, ClickMovesTheFocusAndSaysSoFirst) {
  NativeId a = make(Rect{0, 0, 100, 100});
  NativeId b = make(Rect{200, 0, 300, 100});
  NativeId menu = make(Rect{400, 0, 500, 100}, true, WindowKind::Popup);
  // b holds the focus now, being the last normal window created. Draining here leaves only the
  // click's own events to be counted.
  drain();
  dev.click(1, {10, 10});
  auto events = drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, EventKind::FocusOut);
  EXPECT_EQ(events[0].window, b);
  EXPECT_EQ(events[1].kind, EventKind::FocusIn);
  EXPECT_EQ(events[1].window, a);
  EXPECT_EQ(events[2].kind, EventKind::ButtonDown);
  EXPECT_EQ(events[3].kind, EventKind::ButtonUp);
  dev.click(1, {10, 10});  // already focused: just the click
  EXPECT_EQ(drain().size(), 2u);
  dev.click(1, {410, 10});  // the pulldown hears it but the focus stays
  events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].window, menu);
  EXPECT_EQ(keyTarget(), a);
}

// typeKey makes a press and a release while keyDown makes only the press, hence three events. A
// key without a character carries 0 in ch.
TEST_F(HeadlessInput, KeyEventsCarryCharacterModifiersAndTime) {
  NativeId w = make(Rect{0, 0, 100, 100});
  dev.advance(7);
  dev.typeKey(Key::Character, 'F', kAlt | kShift);
  dev.keyDown(Key::F10);
  auto events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, EventKind::KeyDown);
  EXPECT_EQ(events[0].window, w);
  EXPECT_EQ(events[0].key, Key::Character);
  EXPECT_EQ(events[0].ch, static_cast<std::uint32_t>('F'));
  EXPECT_EQ(events[0].mods, kAlt | kShift);
  EXPECT_EQ(events[0].timeMs, 7u);
  EXPECT_EQ(events[1].kind, EventKind::KeyUp);
  EXPECT_EQ(events[2].key, Key::F10);
  EXPECT_EQ(events[2].ch, 0u);
}

// Destroying a takes back its queued move and close request, and the second close request finds no
// window. What remains is the move over b, although it was queued between a's two events.
TEST_F(HeadlessInput, EventsOfADestroyedWindowAreDropped) {
  NativeId a = make(Rect{0, 0, 100, 100});
  NativeId b = make(Rect{200, 0, 300, 100});
  dev.movePointer({10, 10});
  dev.movePointer({210, 10});
  dev.requestClose(a);
  dev.destroyWindow(a);
  dev.requestClose(a);  // stale: ignored
  auto events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].window, b);
}

}  // namespace
}  // namespace tavro::device
