// The Date/Time dialog in the whole program on the headless desktop, through
// real keys and clicks: opening it from the menu, the fields following the
// clock, Set writing only the parts edited, a rejected date, Cancel, one
// dialog at a time, and the face redrawn whole after it closes. The clock is
// the process-local one (TAVRO_TIME 2024-05-17T10:08:30).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "datetime/timedlg.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using device::Key;
using scenario::Desk;
using scenario::RunTavro;
using scenario::Step;

// Reads the clock the way a program would, so a step can compare it with what Set wrote or left
// alone.
DATETIME Now() {
  DATETIME dt{};
  DosGetDateTime(&dt);
  return dt;
}

// The dialog's native window.
device::NativeId DialogWindow(Desk& d) {
  // Goes by title and visibility, since the native id is not known beforehand. The result is 0
  // when no such window is shown, which the steps after a close rely on.
  for (device::NativeId id : d.device().windows()) {
    const auto* s = d.device().state(id);
    if (s && s->visible && s->title == "Date & Time") return id;
  }
  return 0;
}

// Applies the same test as DialogWindow but looks at every window instead of stopping at the
// first, so a second dialog would give 2.
int VisibleDialogs(Desk& d) {
  int n = 0;
  for (device::NativeId id : d.device().windows()) {
    const auto* s = d.device().state(id);
    // The whole condition is one bool, adding 1 or 0; a window without a state adds 0.
    n += s && s->visible && s->title == "Date & Time";
  }
  return n;
}

// The middle of a rectangle of the dialog, on the desktop.
Point OnDesktop(const RECTL& rcl) {
  // The rectangle is in the dialog's coordinates, so the dialog must be open. The halves are whole
  // numbers: a rectangle one pel wide from x = 10 to 11 gives 21 / 2 = 10, its own pel, which the
  // picture test uses to read single pels.
  POINTL ptl = {(rcl.xLeft + rcl.xRight) / 2, (rcl.yBottom + rcl.yTop) / 2};
  WinMapWindowPoints(hwndTimeDlg, HWND_DESKTOP, &ptl, 1);
  return {(int)ptl.x, (int)ptl.y};
}

// Unlike the fields, which are rectangles within the dialog, a button is a window of its own. Its
// rectangle starts at its own corner, so the point is mapped from the item and not from the
// dialog.
Point ItemOnDesktop(USHORT id) {
  RECTL rcl;
  HWND hwndItem = WinWindowFromID(hwndTimeDlg, id);
  WinQueryWindowRect(hwndItem, &rcl);
  POINTL ptl = {(rcl.xLeft + rcl.xRight) / 2, (rcl.yBottom + rcl.yTop) / 2};
  WinMapWindowPoints(hwndItem, HWND_DESKTOP, &ptl, 1);
  return {(int)ptl.x, (int)ptl.y};
}

void Type(Desk& d, const char* text) {
  for (const char* p = text; *p; p++) d.key(*p);
}

void Shot(Desk& d, const std::string& name) {
  // Without the variable nothing is written, so an ordinary run leaves no pictures behind.
  if (const char* dir = std::getenv("TAVRO_SHOT_DIR"))
    d.device().writePng(DialogWindow(d), std::string(dir) + "/datetime-" + name + ".png");
}

// Runs the program through every step; each must be reached.
void RunAll(const scenario::Setup& setup, const std::vector<Step>& steps) {
  auto r = RunTavro(setup, steps);
  EXPECT_EQ(r.crash, "");
}

// Alt+S opens the Settings menu, D chooses Date/Time.
const Step kOpen = [](Desk& d) { d.key('s', device::kAlt); };
// A step of its own, after kOpen, so that the program has handled Alt+S and the menu is up when D
// arrives. The same holds throughout: input goes in during one step and its effect is checked in
// the next.
const Step kChooseDateTime = [](Desk& d) { d.key('d'); };

TEST(DateTimeDialog, OpensFromTheMenuAndFollowsTheClock) {
  struct Case {
    const char* what;
    std::vector<Step> open;
  };
  const Case cases[] = {
      {"Alt+S, D", {kOpen, kChooseDateTime}},
      {"F10, arrows, Enter",
       {[](Desk& d) { d.device().typeKey(Key::F10); }, [](Desk& d) { d.device().typeKey(Key::Down); },
        [](Desk& d) {
          // Counted from the Down of the step before, this brings the selection to Date/Time. The
          // number depends on the order of the items in the menu, so an item added above it
          // changes the count.
          for (int i = 0; i < 3; i++) d.device().typeKey(Key::Down);
        },
        [](Desk& d) { d.device().typeKey(Key::Enter); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because the cases are const; the checks appended below are the same for both ways
    // in.
    std::vector<Step> steps = c.open;
    steps.push_back([](Desk& d) {
      // Ends the step when there is no dialog, as the field values below would then say nothing
      // about one.
      ASSERT_NE(hwndTimeDlg, 0u) << "the dialog is open";
      EXPECT_EQ(DialogWindow(d) != 0, true);
      EXPECT_EQ(asFieldValue[FLD_HOUR], 10);
      EXPECT_EQ(asFieldValue[FLD_SECOND], 30);
      EXPECT_EQ(asFieldValue[FLD_DAY], 17);
      // With no field selected neither part is marked changed, which is why the seconds can move
      // on in the next steps.
      EXPECT_EQ(sSelField, FLD_NONE);
      d.advance(1000);
    });
    steps.push_back([](Desk& d) {
      EXPECT_EQ(asFieldValue[FLD_SECOND], 31) << "the main window forwards its tick";
      // 31 + 29 seconds is 60, so the next step must see the carry into the minute: 10:09:00.
      d.advance(29000);
    });
    steps.push_back([](Desk&) {
      EXPECT_EQ(asFieldValue[FLD_MINUTE], 9);
      EXPECT_EQ(asFieldValue[FLD_SECOND], 0);
    });
    RunAll({}, steps);
  }
}

// Tab from the Set button to the time group, Tab again to the date group.
// Backtab from the Set button reaches the date group without passing the
// time group, which Tab would select (and so mark changed).
TEST(DateTimeDialog, SetWithOnlyTheDateEditedLeavesTheTimeRunning) {
  RunAll({}, {kOpen, kChooseDateTime,
                         [](Desk& d) { d.device().typeKey(Key::Tab, 0, device::kShift); },
                         [](Desk& d) {
                           EXPECT_EQ(sSelField, FLD_MONTH) << "Backtab selects the group's first field";
                           EXPECT_EQ(fTimeChanged, 0);
                           Type(d, "06");  // month 6
                           d.device().typeKey(Key::Right);
                           // A first digit replaces the units and keeps the tens, so 2 typed over
                           // 17 gives 12.
                           Type(d, "2");  // day 12
                           d.advance(3000);
                         },
                         [](Desk& d) {
                           EXPECT_EQ(asFieldValue[FLD_SECOND], 33) << "the time keeps following the clock";
                           EXPECT_EQ(asFieldValue[FLD_DAY], 12);
                           d.device().typeKey(Key::Enter);
                         },
                         [](Desk& d) {
                           EXPECT_EQ(hwndTimeDlg, 0u);
                           EXPECT_EQ(DialogWindow(d), 0u);
                           // The year was not typed and stays 2024, while month and day become 6
                           // and 12. The time is the start, 10:08:30, plus the three seconds that
                           // passed while the date was being edited.
                           DATETIME dt = Now();
                           EXPECT_EQ(dt.month, 6);
                           EXPECT_EQ(dt.day, 12);
                           EXPECT_EQ(dt.year, 2024);
                           EXPECT_EQ(dt.hours, 10);
                           EXPECT_EQ(dt.minutes, 8);
                           EXPECT_EQ(dt.seconds, 33);
                           EXPECT_EQ(d.device().alarmCount(), 0);
                         }});
}

// The 24-hour display lets the tests type hours past twelve: 23 directly, or 13 by typing 3 over
// the 10 shown.
constexpr const char* k24Hour = "[PM_National]\niTime=1\n";

TEST(DateTimeDialog, ThirtyFirstOfAprilSoundsTheAlarmClosesAndTheEditedTimeIsStillWritten) {
  RunAll({.profileExtra = k24Hour}, {kOpen, kChooseDateTime,
                         [](Desk& d) {
                           d.device().typeKey(Key::Tab);
                           Type(d, "23");  // hour 23
                           d.device().typeKey(Key::Tab);
                           Type(d, "04");  // month 4
                           d.device().typeKey(Key::Right);
                           // Over the 17 shown, 3 gives 13, and 1 then moves that 3 to the tens
                           // and gives 31.
                           Type(d, "31");  // day 31
                         },
                         [](Desk& d) {
                           // Day 31 is taken while the month is 4 without a sound; month and day
                           // are judged together only when Set is pressed.
                           EXPECT_EQ(d.device().alarmCount(), 0);
                           // With the focus in the dialog Alt+S means Set; the same key sent to
                           // the main window, as in kOpen, opens the menu.
                           d.key('s', device::kAlt);  // the Set button's mnemonic
                         },
                         [](Desk& d) {
                           EXPECT_EQ(d.device().alarmCount(), 1) << "the date is refused";
                           EXPECT_EQ(hwndTimeDlg, 0u) << "and the dialog closes all the same";
                           // The two parts succeed or fail separately. Only the hour was typed,
                           // but the time part is written as shown, so the minute is still 8,
                           // while the refused date leaves 17 May in place.
                           DATETIME dt = Now();
                           EXPECT_EQ(dt.hours, 23) << "the time was written";
                           EXPECT_EQ(dt.minutes, 8);
                           EXPECT_EQ(dt.month, 5) << "the date was not";
                           EXPECT_EQ(dt.day, 17);
                         }});
}

// The Help button's WM_HELP, counted on its way to the dialog procedure.
int helpMessages;
// The procedure that CountHelp stands in for, as returned by WinSubclassWindow. It is kept at file
// scope because a window procedure is a plain function and cannot capture anything.
PFNWP pfnTimeDlg;
MRESULT EXPENTRY CountHelp(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  helpMessages += msg == WM_HELP;
  // Every message goes on, WM_HELP included, so the dialog behaves as it does without the counter.
  return pfnTimeDlg(hwnd, msg, mp1, mp2);
}

TEST(DateTimeDialog, CancelAndHelpWriteNothingAndTheNextOpeningShowsTheClock) {
  RunAll({.profileExtra = k24Hour}, {kOpen, kChooseDateTime,
                         [](Desk& d) {
                           // Done before Help is clicked, and on this one window: the dialog
                           // opened later in the test has its usual procedure.
                           pfnTimeDlg = WinSubclassWindow(hwndTimeDlg, CountHelp);
                           d.click(OnDesktop(rclField[FLD_HOUR]));
                           // Over the hour 10 this gives 13, an edit that Help must keep and
                           // Cancel must drop.
                           Type(d, "3");
                           d.click(ItemOnDesktop(IDD_TIMEHELP));
                         },
                         [](Desk& d) {
                           EXPECT_EQ(helpMessages, 1) << "Help sends WM_HELP";
                           EXPECT_NE(hwndTimeDlg, 0u) << "Help does not close the dialog";
                           EXPECT_EQ(asFieldValue[FLD_HOUR], 13);
                           d.device().typeKey(Key::Escape);
                         },
                         [](Desk& d) {
                           EXPECT_EQ(hwndTimeDlg, 0u);
                           EXPECT_EQ(Now().hours, 10) << "Cancel writes nothing";
                           d.advance(1000);
                         },
                         kOpen, kChooseDateTime,
                         [](Desk& d) {
                           // The first dialog was cancelled with its time marked changed; that
                           // mark must not carry over, or the new dialog would stand still at old
                           // values.
                           EXPECT_EQ(fTimeChanged, 0);
                           EXPECT_EQ(asFieldValue[FLD_HOUR], 10);
                           EXPECT_EQ(asFieldValue[FLD_SECOND], 31);
                           d.click(ItemOnDesktop(DID_OK));  // Set with nothing touched
                         },
                         [](Desk& d) {
                           EXPECT_EQ(hwndTimeDlg, 0u);
                           // With neither part marked changed Set writes nothing, and the clock
                           // stays at 30 + 1 seconds.
                           EXPECT_EQ(Now().seconds, 31);
                           EXPECT_EQ(d.device().alarmCount(), 0);
                         }});
}

TEST(DateTimeDialog, SelectingATimeFieldWithoutTypingWritesTheTimeShown) {
  RunAll({}, {kOpen, kChooseDateTime,
                         [](Desk& d) {
                           // Selecting the field is enough to mark the time changed, so the
                           // display stays at 30 while the clock runs on to 35. Set then puts the
                           // clock back to 30.
                           d.click(OnDesktop(rclField[FLD_SECOND]));
                           d.advance(5000);
                         },
                         [](Desk& d) {
                           EXPECT_EQ(asFieldValue[FLD_SECOND], 30) << "the time stopped following the clock";
                           d.device().typeKey(Key::Enter);
                         },
                         [](Desk&) { EXPECT_EQ(Now().seconds, 30) << "the shown time lags the clock"; }});
}

// The clock stays usable while the dialog is open: a click on the face
// gives it the focus, and Alt+S, D from there comes back to the dialog.
TEST(DateTimeDialog, TheCommandWhileOpenOnlyFocusesTheDialog) {
  // Static, so that steps without captures can share it: one records the window, a later one
  // compares.
  static HWND hwndOpen;
  RunAll({}, {kOpen, kChooseDateTime,
                         [](Desk& d) {
                           hwndOpen = hwndTimeDlg;
                           d.click(d.clientCentre());
                         },
                         [](Desk& d) {
                           HWND hwndFocus = WinQueryFocus(HWND_DESKTOP, FALSE);
                           // The step must stop here if the dialog still has the focus, because
                           // Alt+S would then press Set and close it.
                           ASSERT_TRUE(hwndFocus == d.client() || hwndFocus == d.frame()) << "the clock has the focus";
                           d.key('s', device::kAlt);
                         },
                         kChooseDateTime,
                         [](Desk& d) {
                           EXPECT_EQ(hwndTimeDlg, hwndOpen);
                           EXPECT_EQ(VisibleDialogs(d), 1);
                           HWND hwndFocus = WinQueryFocus(HWND_DESKTOP, FALSE);
                           // The focus may rest on the dialog itself or on one of its controls,
                           // whose parent is the dialog.
                           EXPECT_TRUE(hwndFocus == hwndOpen || WinQueryWindow(hwndFocus, QW_PARENT, FALSE) == hwndOpen);
                         }});
}

// Adds up the rectangles presented since the last takePresented. Overlapping ones count more than
// once, so this measures how much was redrawn rather than how much of the screen was covered.
long PresentedArea(Desk& d) {
  long area = 0;
  for (const auto& [id, rect] : d.device().takePresented()) area += static_cast<long>(rect.width()) * rect.height();
  return area;
}

TEST(DateTimeDialog, TheFaceRedrawsWholeAtTheNextTickAfterTheDialogCloses) {
  // Captured by reference across steps, which works because RunAll returns only after the run is
  // over.
  long ordinary = 0;
  static UCHAR minutesDrawn;
  RunAll({}, {[](Desk& d) {
                           // Recording starts and what is already there is dropped, so the next
                           // step measures one ordinary tick alone.
                           d.device().keepPresented();
                           d.device().takePresented();
                           d.advance(1000);
                         },
                         [&](Desk& d) {
                           ordinary = PresentedArea(d);
                           minutesDrawn = dtLast.minutes;
                           d.key('s', device::kAlt);
                         },
                         kChooseDateTime,
                         [](Desk& d) { d.device().typeKey(Key::Escape); },
                         [](Desk& d) {
                           // dtLast holds the time last drawn. Closing the dialog moves its minute
                           // two ahead, here from 8 to 10, so the tick at 10:08:32 finds a
                           // difference and redraws the hands as for a new minute.
                           EXPECT_EQ(dtLast.minutes, static_cast<UCHAR>(minutesDrawn + 2))
                               << "the next tick finds a minute it did not draw";
                           // Drops whatever closing the dialog caused to be repainted, leaving
                           // only the tick to be measured.
                           d.device().takePresented();
                           d.advance(1000);
                         },
                         [&](Desk& d) {
                           Rect client = d.clientRect();
                           long area = PresentedArea(d);
                           EXPECT_GT(area, 4 * ordinary) << "more than the second hand";
                           EXPECT_GE(area, static_cast<long>(client.width()) * client.height() / 8)
                               << "the centre of the face with the hands";
                         }});
}

TEST(DateTimeDialog, MinimizedItIgnoresKeysHidesSetAndKeepsTicking) {
  RunAll({}, {kOpen, kChooseDateTime,
                         [](Desk& d) {
                           SWP swp{};
                           swp.fs = SWP_MINIMIZE;
                           // Sent rather than posted: the message carries the address of a local,
                           // and the flag is checked straight after.
                           d.send(hwndTimeDlg, WM_MINMAXFRAME, MPFROMP(&swp), 0);
                           EXPECT_EQ(fDlgMinimized, 1);
                           EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(hwndTimeDlg, DID_OK)));
                           // Tab and a scroll bar step go directly to the dialog; with the
                           // selection still at FLD_NONE, neither was acted on.
                           d.send(hwndTimeDlg, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_TAB));
                           d.send(hwndTimeDlg, WM_VSCROLL, MPFROMSHORT(IDD_TIMESCROLL), MPFROM2SHORT(2, SB_LINEUP));
                           EXPECT_EQ(sSelField, FLD_NONE);
                           d.advance(1000);
                         },
                         [](Desk& d) {
                           EXPECT_EQ(asFieldValue[FLD_SECOND], 31);
                           SWP swp{};
                           swp.fs = SWP_RESTORE;
                           d.send(hwndTimeDlg, WM_MINMAXFRAME, MPFROMP(&swp), 0);
                           EXPECT_EQ(fDlgMinimized, 0);
                           EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(hwndTimeDlg, DID_OK)))
                               << "Set stays hidden until the dialog closes";
                           d.device().typeKey(Key::Escape);
                         },
                         kOpen, kChooseDateTime,
                         [](Desk& d) {
                           // Hiding Set lasts only as long as the dialog it was hidden in; a new
                           // opening shows it again.
                           EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(hwndTimeDlg, DID_OK)));
                           EXPECT_EQ(fDlgMinimized, 0);
                           // Closed by the window manager while minimized...
                           SWP swp{};
                           swp.fs = SWP_MINIMIZE;
                           d.send(hwndTimeDlg, WM_MINMAXFRAME, MPFROMP(&swp), 0);
                           // Posted, so the dialog closes after this step has returned, and the
                           // next one finds it gone.
                           WinPostMsg(hwndTimeDlg, WM_CLOSE, 0, 0);
                         },
                         [](Desk&) { EXPECT_EQ(hwndTimeDlg, 0u); },
                         kOpen, kChooseDateTime,
                         [](Desk& d) {
                           // ...the next dialog still takes keys.
                           EXPECT_EQ(fDlgMinimized, 0);
                           // From Set, Tab goes to the time group and selects the hour. If the
                           // minimized flag had outlived the closed dialog, the key would be
                           // ignored and nothing selected.
                           d.device().typeKey(Key::Tab);
                         },
                         [](Desk&) { EXPECT_EQ(sSelField, FLD_HOUR); }});
}

// Pictures of the dialog in every date order and both clocks, for looking
// at (TAVRO_SHOT_DIR); each field must show ink.
TEST(DateTimeDialog, PicturesInEveryDateOrderAndClock) {
  struct Case {
    const char* name;
    const char* national;
  };
  const Case cases[] = {
      {"mdy-12h", "[PM_National]\niTime=0\niDate=0\n"},
      {"dmy-24h", "[PM_National]\niTime=1\niDate=1\nsDate=.\n"},
      {"ymd-24h-lzero", "[PM_National]\niTime=1\niDate=2\niLzero=1\nsDate=-\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Year 05, month 3 and day 4 all differ, so the order can be read off the picture, and each is
    // a single digit that shows the leading-zero rule. Hour 21 tells the two clocks apart.
    RunAll({.time = "2005-03-04T21:05:09", .profileExtra = c.national},
                      {kOpen, kChooseDateTime, [&](Desk& d) {
                         ASSERT_NE(hwndTimeDlg, 0u);
                         // One pel in the lower-left corner of the indicator serves as the fields'
                         // background colour. It has to lie clear of the letters, or the ink
                         // counts below would be wrong.
                         RECTL rclCorner = {rclAmPm.xLeft, rclAmPm.yBottom, rclAmPm.xLeft + 1, rclAmPm.yBottom + 1};
                         std::uint32_t paper = d.pel(OnDesktop(rclCorner));
                         for (int f = 0; f < FLD_COUNT; f++) {
                           RECTL r = rclField[f];
                           int ink = 0;
                           // The right and top edges are exclusive. Each pel is mapped by itself,
                           // since the field is in dialog coordinates and the desktop is what gets
                           // read.
                           for (LONG y = r.yBottom; y < r.yTop; y++)
                             for (LONG x = r.xLeft; x < r.xRight; x++) {
                               POINTL ptl = {x, y};
                               WinMapWindowPoints(hwndTimeDlg, HWND_DESKTOP, &ptl, 1);
                               ink += d.pel({(int)ptl.x, (int)ptl.y}) != paper;
                             }
                           EXPECT_GT(ink, 0) << "field " << f;
                         }
                         // The dialog's face shows inside the group box, as outside it.
                         RECTL rclGroup;
                         WinQueryWindowRect(hwndTimeGroup, &rclGroup);
                         // A RECTL is laid out as two points, lower left and upper right, so
                         // mapping two points converts the whole rectangle.
                         WinMapWindowPoints(hwndTimeGroup, hwndTimeDlg, reinterpret_cast<PPOINTL>(&rclGroup), 2);
                         LONG yMiddle = (rclField[FLD_HOUR].yBottom + rclField[FLD_HOUR].yTop) / 2;
                         // Two single pels level with the hour field: one just left of the field
                         // and inside the group box, the other just left of the box.
                         RECTL rclInside = {rclField[FLD_HOUR].xLeft - 2, yMiddle, rclField[FLD_HOUR].xLeft - 1, yMiddle + 1};
                         RECTL rclOutside = {rclGroup.xLeft - 4, yMiddle, rclGroup.xLeft - 3, yMiddle + 1};
                         // The dialog's face must differ from the fields' background; otherwise
                         // the comparison that follows would also hold for a group box filled with
                         // the wrong colour.
                         EXPECT_NE(d.pel(OnDesktop(rclOutside)), paper);
                         EXPECT_EQ(d.pel(OnDesktop(rclInside)), d.pel(OnDesktop(rclOutside)));
                         Shot(d, c.name);
                       }});
  }
}

}  // namespace
}  // namespace tavro
