// Starting the program: where the first start puts the frame, what the menu
// shows, the "iconic" argument, and a desktop that cannot be opened.
#include <gtest/gtest.h>

#include "platform/shell/switch_list.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;

TEST(Startup, FirstStartPlacesTheFrameAtTheDefaultRectangleAndMarksTheMenu) {
  struct Case {
    Size screen;
    SHORT x, y, cx, cy;
  };
  // The expected frame starts an eighth of the screen's width from the left and half its height
  // up, a third as wide and half as high, rounded down: for 1024 x 768 that is 128, 384, 341 and
  // 384.
  const Case cases[] = {{{1024, 768}, 128, 384, 341, 384}, {{640, 480}, 80, 240, 213, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.cx);
    auto r = RunTavro({.screen = c.screen}, {[&](Desk& d) {
                   SWP swp = d.framePos();
                   EXPECT_EQ(swp.x, c.x);
                   EXPECT_EQ(swp.y, c.y);
                   EXPECT_EQ(swp.cx, c.cx);
                   EXPECT_EQ(swp.cy, c.cy);
                   EXPECT_FALSE(swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE));
                   EXPECT_TRUE(WinIsWindowVisible(d.frame()));
                   EXPECT_EQ(d.nativeRect(), Rect::fromOriginSize(c.x, c.y, c.cx, c.cy));
                   // Analog with the time: Time checked and disabled, Date
                   // unchecked and enabled.
                   EXPECT_TRUE(d.checked(IDM_TIME));
                   EXPECT_TRUE(d.disabled(IDM_TIME));
                   EXPECT_FALSE(d.checked(IDM_DATE));
                   EXPECT_FALSE(d.disabled(IDM_DATE));
                   EXPECT_TRUE(d.checked(IDM_ANALOG));
                   EXPECT_FALSE(d.checked(IDM_DIGITAL));
                   // The four frame controls are known and attached.
                   for (HWND h : {hwndTitleBar, hwndSysMenu, hwndMinMax, hwndMenu}) {
                     EXPECT_NE(h, 0u);
                     EXPECT_EQ(WinQueryWindow(h, QW_PARENT, FALSE), d.frame());
                   }
                   // The run ends with the script, without the program closing, so this message is
                   // what puts the record into the profile checked below.
                   EXPECT_TRUE(d.saveApplication());
                 }});
    EXPECT_EQ(r.crash, "");
    auto stored = r.storedPreferences();
    // These two stop the test early, since the field checks need an entry that is present and of
    // full length.
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 46u);
    PREFERENCES p = scenario::Record(*stored);
    EXPECT_EQ(p.usMajorTickPref, TICKS_ALWAYS);
    EXPECT_EQ(p.usMinorTickPref, TICKS_NOTICONIC);
    EXPECT_EQ(p.clrBackground, CLR_DARKCYAN);
    EXPECT_EQ(p.clrFace, CLR_CYAN);
    EXPECT_EQ(p.clrTickMarks, CLR_PINK);
    EXPECT_EQ(p.clrMinuteHand, CLR_DARKPINK);
    EXPECT_EQ(p.ulReserved, 0u);
    EXPECT_EQ(p.fControlsHidden, 0);
    // The same state as the menu marks seen in the step: analog with the time, and no DM_DATE.
    EXPECT_EQ(p.usDispMode, DM_TIME | DM_ANALOG);
    EXPECT_EQ(p.swp.x, c.x);
    EXPECT_EQ(p.swp.y, c.y);
    EXPECT_EQ(p.swp.cx, c.cx);
    EXPECT_EQ(p.swp.cy, c.cy);
    EXPECT_NE(HWND{p.swp.hwnd}, 0u);  // copied: a packed field binds to no reference
  }
}

TEST(Startup, IconicInAnyLetterCaseAndOnlyAsTheWholeFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    bool minimized;
  };
  // The near misses rule out matching by prefix, suffix or part of the word; the last row shows
  // that a later argument does not count, and "ignored" that further arguments do no harm.
  const Case cases[] = {
      {{}, false},
      {{"iconic"}, true},
      {{"ICONIC"}, true},
      {{"IcOnIc"}, true},
      {{"iconic", "ignored"}, true},
      {{"iconics"}, false},
      {{"xiconic"}, false},
      {{"icon"}, false},
      {{""}, false},
      {{"other", "iconic"}, false},
  };
  for (const auto& c : cases) {
    // With no arguments there is no args[0] to name the case by.
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    SCOPED_TRACE(what);
    auto r = RunTavro({.args = c.args}, {[&](Desk& d) {
                   EXPECT_EQ((d.framePos().fs & SWP_MINIMIZE) != 0, c.minimized);
                   // Holds for the minimized cases too: an iconic frame is still a visible window.
                   EXPECT_TRUE(WinIsWindowVisible(d.frame()));
                 }});
    EXPECT_EQ(r.crash, "");
  }
}

// One visible, jumpable entry titled "Tavro" for the frame while the program
// runs; none once it has ended.
TEST(Startup, TaskListEntryLivesAsLongAsTheLoop) {
  // Runs in the child after TavroMain has returned and before the report is sent, so a failure
  // here still reaches the parent. The parent could not check this itself, as the child's list is
  // in another process.
  auto r = RunTavro({.afterEnd = [](int) { EXPECT_TRUE(shell::TaskList().entries().empty()); }},
                    {[](Desk& d) {
                       auto entries = shell::TaskList().entries();
                       // Leaves only the step when it fails, before entries[0] is touched. The
                       // exit command is then not sent, and the exit code check below fails as
                       // well.
                       ASSERT_EQ(entries.size(), 1u);
                       EXPECT_EQ(entries[0].hwnd, d.frame());
                       EXPECT_EQ(entries[0].title, "Tavro");
                       EXPECT_EQ(entries[0].visibility, SWL_VISIBLE);
                       EXPECT_EQ(entries[0].jump, SWL_JUMPABLE);
                       // Lets TavroMain return by itself; otherwise the next idle call would end
                       // the child with kStillRunning and afterEnd would not run.
                       d.command(IDM_EXIT);
                     }});
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Startup, NoDesktopPrintsWhyAndEndsWithExitCodeOne) {
  // With an empty script, 0 steps run is the full count, so endsEarly is not needed although the
  // program ends at its start.
  auto r = RunTavro({.deviceFailure = "no display: DISPLAY is not set"}, {});
  EXPECT_EQ(r.crash, "");
  // 1 rather than kStillRunning shows that TavroMain returned and was not cut off at an idle call.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.stderrText, "This program requires OS/2 Presentation Manager.\nno display: DISPLAY is not set\n");
  // No profile was given, so an empty text here means that the failed start stored nothing.
  EXPECT_EQ(r.profile, "");
}

}  // namespace
}  // namespace tavro
