// The clock's frame maximized and narrow, as the user meets it: a drag on
// the face of a maximized frame leaves it filling the screen; a frame
// minimized from maximized comes back maximized, also when it started
// minimized from a record saved maximized, and the normal rectangle is
// kept for the restore after; a frame too narrow for its menu bar breaks
// the bar onto rows, every item within reach, and the face gets the rest.
#include <gtest/gtest.h>

#include "program_menus.h"

namespace tavro::frametest {
namespace {

using scenario::Desk;
using scenario::Record;
using scenario::RunTavro;
using scenario::Step;

const Rect kScreen{0, 0, 1024, 768};
// Written as origin plus size: a frame 341 wide and 384 high at (128, 384), so its top edge is at
// 768, the top of the screen.
const Rect kDefault{128, 384, 128 + 341, 384 + 384};  // a first start's frame

Rect FrameRect(Desk& d) {
  SWP swp = d.framePos();
  return Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy);
}

// Keeps both state bits, so a comparison with one of them also proves that the other is clear; 0
// is a normal frame.
USHORT State(Desk& d) { return d.framePos().fs & (SWP_MINIMIZE | SWP_MAXIMIZE); }

Rect Stored(const scenario::Result& r, USHORT* fs) {
  auto stored = r.storedPreferences();
  // With nothing stored the result is an empty rectangle and *fs is left as it was, so callers set
  // it to 0 beforehand rather than compare an unset value.
  if (!stored) return {};
  SWP swp = Record(*stored).swp;
  *fs = swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE);
  return Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy);
}

void AltF(Desk& d, device::Key key) { d.device().typeKey(key, 0, device::kAlt); }

TEST(ProgramStates, ADragOnTheFaceOfAMaximizedFrameLeavesItWhereItIs) {
  const Point from{512, 300}, to{612, 400};
  std::vector<Step> steps = {
      [](Desk& d) { AltF(d, device::Key::F10); },
      [&](Desk& d) {
        // An ASSERT inside a step returns from that step alone: the press is skipped but the later
        // steps still run.
        ASSERT_EQ(State(d), SWP_MAXIMIZE);
        d.device().pressButton(1, from);
      },
      [&](Desk& d) { d.device().movePointer({from.x + 50, from.y + 50}); },
      [&](Desk& d) { d.device().releaseButton(1, to); },
      [](Desk& d) {
        EXPECT_EQ(State(d), SWP_MAXIMIZE);
        EXPECT_EQ(FrameRect(d), kScreen);
        EXPECT_EQ(d.nativeRect(), kScreen);
        // Saved while maximized, before Alt+F5 restores the frame, so the record read after the
        // run is expected to hold the whole screen and SWP_MAXIMIZE, not the normal rectangle
        // shown last.
        EXPECT_TRUE(d.saveApplication());
        AltF(d, device::Key::F5);
      },
      [](Desk& d) {
        EXPECT_EQ(State(d), 0);
        EXPECT_EQ(FrameRect(d), kDefault) << "restored where it was before it was maximized";
      },
  };
  auto r = RunTavro({}, steps);
  EXPECT_EQ(r.crash, "");
  USHORT fs = 0;
  EXPECT_EQ(Stored(r, &fs), kScreen);
  EXPECT_EQ(fs, SWP_MAXIMIZE);
}

TEST(ProgramStates, AFrameMinimizedFromMaximizedIsRestoredMaximizedThenToItsNormalPlace) {
  const Rect normal = Rect::fromOriginSize(200, 150, 300, 250);
  auto iconMiddle = [](Desk& d) {
    SWP swp = d.framePos();
    return Point{swp.x + swp.cx / 2, swp.y + swp.cy / 2};
  };
  struct Case {
    const char* what;
    scenario::Setup setup;
    std::vector<Step> toIcon;  // leaves the frame minimized from maximized
    Rect normal;               // where the restore after goes
  };
  // The second case needs no steps to get to the icon, because its argument and record start it
  // there. Its record gives the screen's rectangle, height before width (768, 1024) at (0, 0), and
  // no normal one, so the restore from maximized is expected to go to a first start's place.
  const Case cases[] = {
      {"Alt+F10, Alt+F9",
       {},
       {[&](Desk& d) { WinSetWindowPos(d.frame(), 0, 200, 150, 300, 250, SWP_MOVE | SWP_SIZE); },
        [](Desk& d) { AltF(d, device::Key::F10); }, [](Desk& d) { AltF(d, device::Key::F9); }},
       normal},
      {"started iconic from a record saved maximized",
       {.args = {"iconic"},
        .preferences = scenario::Bytes(
            scenario::SavedRecord(DM_TIME | DM_ANALOG, {SWP_MAXIMIZE | SWP_SIZE | SWP_MOVE, 768, 1024, 0, 0, 0, 0}))},
       {},
       kDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Step> steps = c.toIcon;
    steps.push_back([&](Desk& d) {
      EXPECT_EQ(State(d), SWP_MINIMIZE);
      EXPECT_NE(fMinimized, 0);
      d.advance(1000);
      d.doubleClick(iconMiddle(d));
    });
    steps.push_back([](Desk& d) {
      EXPECT_EQ(State(d), SWP_MAXIMIZE) << "back to the state it was minimized from";
      EXPECT_EQ(FrameRect(d), kScreen);
      EXPECT_EQ(d.nativeRect(), kScreen);
      EXPECT_EQ(fMinimized, 0);
      EXPECT_TRUE(d.saveApplication());
    });
    // Minimized and restored once more: still maximized.
    steps.push_back([](Desk& d) { AltF(d, device::Key::F9); });
    // From the icon Alt+F5 goes back to maximized; the second Alt+F5, sent once that is checked,
    // goes on to the normal rectangle.
    steps.push_back([](Desk& d) { AltF(d, device::Key::F5); });
    steps.push_back([](Desk& d) {
      EXPECT_EQ(State(d), SWP_MAXIMIZE);
      AltF(d, device::Key::F5);
    });
    steps.push_back([&](Desk& d) {
      EXPECT_EQ(State(d), 0);
      EXPECT_EQ(FrameRect(d), c.normal) << "the normal rectangle was kept";
    });
    auto r = RunTavro(c.setup, steps);
    EXPECT_EQ(r.crash, "");
    USHORT fs = 0;
    EXPECT_EQ(Stored(r, &fs), kScreen);
    EXPECT_EQ(fs, SWP_MAXIMIZE);
  }
}

// A client procedure that notes the client's WM_SIZE before the program's
// own handles it.
PFNWP programClientProc = nullptr;
// At file level because NoteSize is a plain window procedure and cannot capture a test's locals.
Size lastClientSize;
MRESULT EXPENTRY NoteSize(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  // mp2 of WM_SIZE carries the new width in its low word and the new height in its high word.
  if (msg == WM_SIZE) lastClientSize = {SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)};
  return programClientProc(hwnd, msg, mp1, mp2);
}

Rect DesktopRect(HWND hwnd) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  POINTL p{0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return Rect::fromOriginSize(p.x, p.y, swp.cx, swp.cy);
}

TEST(ProgramStates, ANarrowFrameBreaksItsMenuBarOntoRowsEachItemInReach) {
  // 341 leaves room for both bar items side by side; at 104 View no longer fits beside Settings
  // and the bar takes 2 * SV_CYMENU.
  struct Case {
    int cx;
    int rows;
  } cases[] = {{341, 1}, {104, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cx);
    std::vector<Step> steps = {
        [&](Desk& d) {
          // Subclassed before the frame is resized, so that the WM_SIZE this causes passes through
          // NoteSize.
          programClientProc = WinSubclassWindow(d.client(), NoteSize);
          WinSetWindowPos(d.frame(), 0, 100, 200, static_cast<SHORT>(c.cx), 300, SWP_MOVE | SWP_SIZE);
        },
        [&](Desk& d) {
          int cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
          Rect bar = DesktopRect(hwndMenu), client = d.clientRect(), title = DesktopRect(hwndTitleBar);
          EXPECT_EQ(bar.height(), c.rows * cyMenu);
          EXPECT_EQ(bar.yTop, title.yBottom) << "the bar right below the title bar";
          EXPECT_EQ(client.yTop, bar.yBottom) << "the client right below the last row";
          EXPECT_EQ(lastClientSize, (Size{client.width(), client.height()})) << "told in WM_SIZE";
          Point settings = BarItem(kSettingsMenu), view = BarItem(kViewMenu);
          // y grows upwards, so in two rows Settings, on the upper one, has the larger y; in one
          // row the two are equal and the comparison must be false.
          EXPECT_EQ(settings.y > view.y, c.rows > 1) << "View on the second row";
          EXPECT_TRUE(bar.contains(view));
          d.click(view);
        },
        [](Desk& d) {
          auto open = OpenPulldown(d);
          ASSERT_TRUE(open) << "View opens by the pointer";
          d.click(PulldownItem(d, kViewMenu, kDigitalItem));
        },
        [](Desk&) { EXPECT_TRUE(prefs.usDispMode & DM_DIGITAL); },
    };
    auto r = RunTavro({}, steps);
    EXPECT_EQ(r.crash, "");
  }
}

}  // namespace
}  // namespace tavro::frametest
