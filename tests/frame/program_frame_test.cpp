// The clock's frame as the user works it: the frame controls hidden from
// the menu (by pointer and by keys) and shown again, the face growing and
// shrinking with them; minimized and restored by the button, the system
// menu and the keys, the icon showing the running clock; a save while
// minimized brings the next start back minimized at the same place.
#include <gtest/gtest.h>

#include <set>

#include "platform/win/win_internal.h"
#include "program_menus.h"

namespace tavro::frametest {
namespace {

using scenario::Desk;
using scenario::RunTavro;
using scenario::Step;

// The frame's pels, for telling what its controls and the face show.
std::vector<std::uint32_t> FramePels(Desk& d, const Rect& desktop) {
  // The rows run from the bottom up, each from left to right, with xRight and yTop left out, so
  // {100, 476, 620, 520} gives 520 * 44 = 22880 pels. Two results can be compared for equality
  // only when their rectangles have the same width and height.
  std::vector<std::uint32_t> pels;
  for (int y = desktop.yBottom; y < desktop.yTop; ++y)
    for (int x = desktop.xLeft; x < desktop.xRight; ++x) pels.push_back(d.pel({x, y}));
  return pels;
}

// WinQueryWindowPos gives a position within the parent, so just the size is taken from it; the
// origin is the window's own (0, 0) mapped to the desktop. That makes it work for the frame's
// controls as well as for a top-level window.
Rect DesktopRectOf(HWND hwnd) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  POINTL p{0, 0};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return Rect::fromOriginSize(p.x, p.y, swp.cx, swp.cy);
}

// Measures the page viewport of the program's presentation space, hps. Being the program's own
// state, it has to be read inside a step.
Size FaceSize() {
  RECTL vp{};
  GpiQueryPageViewport(hps, &vp);
  return {static_cast<int>(vp.xRight - vp.xLeft), static_cast<int>(vp.yTop - vp.yBottom)};
}

// Runs the same scenario once for the pointer and once for the keys. The second step records the
// look and the sizes with the controls shown, and later steps compare against them, so their order
// matters. The steps capture this round's locals by reference, which is why RunTavro is called
// before the loop body ends.
TEST(ProgramFrame, TheMenuHidesTheControlsLeavingTheBorderAndTheFaceGrowsThenShrinksBack) {
  enum class By { Pointer, Keys };
  for (By by : {By::Pointer, By::Keys}) {
    SCOPED_TRACE(by == By::Pointer ? "by pointer, shown by a double click" : "by keys, shown by Alt+F");
    Rect shownClient, titleBar;
    Size shownFace;
    std::vector<std::uint32_t> controls;  // the border, title bar and menu bar as first shown
    std::vector<Step> steps;
    // Wider than high, so that the face's size follows the height.
    steps.push_back([](Desk& d) { WinSetWindowPos(d.frame(), 0, 100, 200, 520, 320, SWP_MOVE | SWP_SIZE); });
    steps.push_back([&](Desk& d) {
      shownClient = d.clientRect();
      shownFace = FaceSize();
      titleBar = DesktopRectOf(hwndTitleBar);
      // The frame was set to 520 by 320 at (100, 200), so its top is at 520 and its right edge at
      // 620. The strip is the topmost 44 rows over the full width.
      controls = FramePels(d, {100, 520 - 44, 620, 520});
      if (by == By::Pointer)
        d.click(BarItem(kSettingsMenu));
      else {
        // By keys the menu is opened and the item chosen within one step; the pointer needs the
        // next step too, because the item is clicked once its pulldown is open.
        d.key('s', device::kAlt);
        d.key('o');
      }
    });
    if (by == By::Pointer)
      steps.push_back([](Desk& d) {
        d.advance(1000);
        d.click(PulldownItem(d, kSettingsMenu, kToggleItem));
      });
    steps.push_back([&](Desk& d) {
      EXPECT_EQ(prefs.fControlsHidden, 1);
      // The client is expected to reach the border on all four sides: the frame covers 100 to 620
      // across and 200 to 520 up, less b at both ends.
      int b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
      EXPECT_EQ(d.clientRect(), (Rect{100 + b, 200 + b, 620 - b, 520 - b})) << "all but the border";
      EXPECT_GT(FaceSize().cy, shownFace.cy) << "the face grows";
      // Where the title bar was, the clock's background; the border above it.
      EXPECT_EQ(d.pel({titleBar.xLeft + 5, titleBar.yBottom + 5}), d.pel(d.clientPoint(2, 2)));
      // yTop is exclusive, so 519 is the frame's topmost row, and 517 lies two rows further in.
      EXPECT_EQ(d.pel({300, 519}), 0x000000u) << "the border's outline";
      EXPECT_EQ(d.pel({300, 517}), 0xCCCCCCu) << "the grey border";
      // The menus are out of reach.
      d.key('s', device::kAlt);
      d.device().typeKey(device::Key::F10);
      d.device().typeKey(device::Key::Space, ' ', device::kAlt);
    });
    steps.push_back([&](Desk& d) {
      EXPECT_FALSE(OpenPulldown(d)) << "no menu opens with the controls hidden";
      d.advance(1000);
      if (by == By::Pointer)
        d.doubleClick(d.clientCentre());
      else
        d.key('f', device::kAlt);
    });
    steps.push_back([&](Desk& d) {
      EXPECT_EQ(prefs.fControlsHidden, 0);
      EXPECT_EQ(d.clientRect(), shownClient);
      EXPECT_EQ(FaceSize(), shownFace) << "the face shrinks back";
      EXPECT_EQ(d.pel({titleBar.xLeft + 5, titleBar.yBottom + 5}), 0x000080u) << "the title bar is back";
      // Compares the whole strip, so a leftover of the hidden state anywhere in the border, title
      // bar or menu bar shows up, not just at the one pel tested above.
      EXPECT_EQ(FramePels(d, {100, 520 - 44, 620, 520}), controls) << "the frame looks as it did";
    });
    auto r = RunTavro({}, steps);
    EXPECT_EQ(r.crash, "");
  }
}

// Ways to minimize and to restore, each a list of steps.
struct Way {
  const char* what;
  std::vector<Step> steps;
};

// The min/max control holds both buttons side by side, so a quarter of its width is the middle of
// the left one: in a control 40 wide, 10 from the left edge.
Point MinimizeButton() {
  Rect r = DesktopRectOf(hwndMinMax);
  return {r.xLeft + r.width() / 4, r.yBottom + r.height() / 2};
}

Point IconMiddle(Desk& d) {
  SWP swp = d.framePos();
  return {swp.x + swp.cx / 2, swp.y + swp.cy / 2};
}

std::vector<std::uint32_t> IconPels(Desk& d) {
  SWP swp = d.framePos();
  return FramePels(d, Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy));
}

TEST(ProgramFrame, MinimizedByButtonSystemMenuAndKeysTheIconShowsTheTimeAndComesBack) {
  auto typeAltSpace = [](Desk& d) { d.device().typeKey(device::Key::Space, ' ', device::kAlt); };
  const Way minimize[] = {
      {"the minimize button", {[](Desk& d) { d.click(MinimizeButton()); }}},
      {"the system menu by pointer",
       {[](Desk& d) {
          Rect button = DesktopRectOf(hwndSysMenu);
          d.click({button.xLeft + button.width() / 2, button.yBottom + button.height() / 2});
        },
        [](Desk& d) {
          d.advance(1000);
          d.click(SystemMenuItem(d, kMinimizeItem));
        }}},
      {"the system menu by keys",
       {[=](Desk& d) {
         typeAltSpace(d);
         d.key('n');
       }}},
      {"Alt+F9", {[](Desk& d) { d.device().typeKey(device::Key::F9, 0, device::kAlt); }}},
  };
  const Way restore[] = {
      {"a double click on the icon", {[](Desk& d) { d.doubleClick(IconMiddle(d)); }}},
      {"the icon's system menu by pointer",
       {[](Desk& d) { d.click(IconMiddle(d)); },
        [](Desk& d) {
          // A single click on the icon opens its menu while a double click restores the frame, so
          // the second click must come late enough not to pair with the first.
          d.advance(1000);
          EXPECT_TRUE(OpenPulldown(d)) << "a click on the icon shows its system menu";
          d.click(SystemMenuItem(d, kRestoreItem));
        }}},
      {"the system menu by keys",
       {[=](Desk& d) {
         typeAltSpace(d);
         d.key('r');
       }}},
      {"Alt+F5", {[](Desk& d) { d.device().typeKey(device::Key::F5, 0, device::kAlt); }}},
  };
  // Pairs the ways by index, four runs rather than all sixteen combinations. restore is indexed up
  // to the size of minimize, so a way added to minimize needs its partner in restore.
  for (std::size_t i = 0; i < std::size(minimize); ++i) {
    SCOPED_TRACE(std::string(minimize[i].what) + ", restored by " + restore[i].what);
    SWP normal{};
    std::vector<std::uint32_t> icon;
    std::vector<Step> steps;
    steps.push_back([&](Desk& d) { normal = d.framePos(); });
    for (const Step& s : minimize[i].steps) steps.push_back(s);
    steps.push_back([&](Desk& d) {
      SWP swp = d.framePos();
      EXPECT_TRUE(swp.fs & SWP_MINIMIZE);
      EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
      EXPECT_EQ(d.nativeRect(), Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy)) << "a small window of its own";
      EXPECT_NE(fMinimized, 0);
      icon = IconPels(d);
      std::set<std::uint32_t> colours(icon.begin(), icon.end());
      // A blank icon would give one colour, and one shape on a plain ground two.
      EXPECT_GE(colours.size(), 3u) << "the clock face, not a blank";
      d.advance(60000);  // the icon shows the minutes
    });
    steps.push_back([&](Desk& d) {
      EXPECT_NE(IconPels(d), icon) << "the hands moved on in the icon";
      d.advance(1000);
    });
    for (const Step& s : restore[i].steps) steps.push_back(s);
    steps.push_back([&](Desk& d) {
      SWP swp = d.framePos();
      EXPECT_FALSE(swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE));
      EXPECT_EQ(swp.x, normal.x);
      EXPECT_EQ(swp.y, normal.y);
      EXPECT_EQ(swp.cx, normal.cx);
      EXPECT_EQ(swp.cy, normal.cy);
      EXPECT_EQ(fMinimized, 0);
      EXPECT_FALSE(OpenPulldown(d));
    });
    auto r = RunTavro({}, steps);
    EXPECT_EQ(r.crash, "");
  }
}

TEST(ProgramFrame, SavedWhileMinimizedTheNextStartIsMinimizedAtTheSamePlace) {
  // Steps run in a child process: what one run learns reaches the next
  // only through the profile, so the places are fixed here.
  const Point placed{300, 200};
  Point grip;
  auto first = RunTavro({}, {[](Desk& d) { d.click(MinimizeButton()); },
                             // The icon dragged somewhere else (each move once the
                             // frame follows the pointer), then the desktop saves.
                             [&](Desk& d) {
                               // The pointer goes from grip to grip plus (300, 200), and the icon
                               // is expected at exactly (300, 200), so the numbers hold as long as
                               // the icon sits at (0, 0) when the drag starts. A change in where
                               // icons are parked means changing placed.
                               grip = IconMiddle(d);
                               d.advance(1000);
                               d.device().pressButton(1, grip);
                             },
                             [&](Desk& d) { d.device().movePointer({grip.x + 150, grip.y + 100}); },
                             [&](Desk& d) { d.device().releaseButton(1, {grip.x + 300, grip.y + 200}); },
                             [&](Desk& d) {
                               SWP swp = d.framePos();
                               EXPECT_TRUE(swp.fs & SWP_MINIMIZE);
                               EXPECT_EQ(swp.x, placed.x);
                               EXPECT_EQ(swp.y, placed.y);
                               EXPECT_FALSE(OpenPulldown(d)) << "a drag shows no menu";
                               EXPECT_TRUE(d.saveApplication());
                             }});
  EXPECT_EQ(first.crash, "");
  auto stored = first.storedPreferences();
  ASSERT_TRUE(stored);
  auto second = RunTavro({.preferences = *stored}, {[&](Desk& d) {
                                                      SWP swp = d.framePos();
                                                      EXPECT_TRUE(swp.fs & SWP_MINIMIZE);
                                                      EXPECT_EQ(swp.x, placed.x);
                                                      EXPECT_EQ(swp.y, placed.y);
                                                      EXPECT_EQ(d.nativeRect().xLeft, placed.x);
                                                      EXPECT_NE(fMinimized, 0);
                                                      d.doubleClick(IconMiddle(d));
                                                    },
                                                    [](Desk& d) {
                                                      SWP swp = d.framePos();
                                                      EXPECT_FALSE(swp.fs & SWP_MINIMIZE);
                                                      // 341 is the width of a frame at a first start,
                                                      // which the first run had before it was minimized;
                                                      // the restore must not leave the frame at the icon's
                                                      // size.
                                                      EXPECT_EQ(swp.cx, 341) << "a usable frame";
                                                    }});
  EXPECT_EQ(second.crash, "");
}

TEST(ProgramFrame, ExitFromTheMenuEndsTheProgramAndWritesNothing) {
  // endsEarly announces that the program quits before the steps are used up; the second step is
  // there to fail if it still gets a turn.
  auto r = RunTavro({.endsEarly = true}, {[](Desk& d) {
                           d.key('s', device::kAlt);
                           d.key('x');
                         },
                         [](Desk&) { ADD_FAILURE() << "still running after Exit"; }});
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(r.exitCode, 0);
  // Leaving by the menu must not store the preferences; the test above gets its record by
  // saveApplication.
  EXPECT_EQ(r.profile, "");
}

}  // namespace
}  // namespace tavro::frametest
