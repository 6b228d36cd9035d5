// The menu commands and the frame controls: the View menu's marks after each
// command sequence, hiding and showing the controls by key and by double
// click, dragging the face, and Exit with the controls hidden.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/res/menu_format.h"
#include "platform/res/resources.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Bytes;
using scenario::Desk;
using scenario::RunTavro;

PREFERENCES WithMode(USHORT usDispMode) { return scenario::SavedRecord(usDispMode, {0, 384, 341, 384, 128, 0, 0}); }

struct ViewCase {
  const char* what;
  USHORT startMode;
  std::vector<USHORT> commands;
  USHORT mode;  // afterwards
  // Menu afterwards: checked and disabled of Time and Date, checked of
  // Analog and Digital.
  bool timeChecked, timeDisabled, dateChecked, dateDisabled, analog, digital;
};

constexpr USHORT T = DM_TIME, D = DM_DATE, A = DM_ANALOG, G = DM_DIGITAL;

TEST(Commands, ViewMenuFollowsTheDisplayMode) {
  const ViewCase cases[] = {
      {"analog: Time checked and disabled", A | T, {}, A | T, true, true, false, false, true, false},
      {"analog, Digital: Time stays disabled without the date", A | T, {IDM_DIGITAL}, G | T, true, true, false,
       false, false, true},
      {"analog with date, Digital: Time enabled", A | T | D, {IDM_DIGITAL}, G | T | D, true, false, true, false,
       false, true},
      {"digital both, Time: Date disabled", G | T | D, {IDM_TIME}, G | D, false, false, true, true, false, true},
      {"digital both, Time twice: both back", G | T | D, {IDM_TIME, IDM_TIME}, G | T | D, true, false, true, false,
       false, true},
      {"digital time only, Analog, Date, Digital", G | T, {IDM_ANALOG, IDM_DATE, IDM_DIGITAL}, G | T | D, true,
       false, true, false, false, true},
      {"digital date only at start", G | D, {}, G | D, false, false, true, true, false, true},
      {"digital both at start", G | T | D, {}, G | T | D, true, false, true, false, false, true},
      {"digital time only, Date: Time enabled", G | T, {IDM_DATE}, G | T | D, true, false, true, false, false, true},
      {"analog, Date twice", A | T, {IDM_DATE, IDM_DATE}, A | T, true, true, false, false, true, false},
      {"ids without an action", A | T, {19, 25, 31, 0, 0xFFFF}, A | T, true, true, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = RunTavro({.preferences = Bytes(WithMode(c.startMode))}, {[&](Desk& d) {
                   for (USHORT id : c.commands) d.command(id);
                   EXPECT_EQ(prefs.usDispMode, c.mode);
                   EXPECT_EQ(d.checked(IDM_TIME), c.timeChecked);
                   EXPECT_EQ(d.disabled(IDM_TIME), c.timeDisabled);
                   EXPECT_EQ(d.checked(IDM_DATE), c.dateChecked);
                   EXPECT_EQ(d.disabled(IDM_DATE), c.dateDisabled);
                   EXPECT_EQ(d.checked(IDM_ANALOG), c.analog);
                   EXPECT_EQ(d.checked(IDM_DIGITAL), c.digital);
                   EXPECT_FALSE(d.disabled(IDM_ANALOG));
                   EXPECT_FALSE(d.disabled(IDM_DIGITAL));
                 }});
    EXPECT_EQ(r.crash, "");
  }
}

bool ControlsAttached(HWND hwndFrm) {
  for (HWND h : {hwndTitleBar, hwndSysMenu, hwndMinMax, hwndMenu})
    if (WinQueryWindow(h, QW_PARENT, FALSE) != hwndFrm) return false;
  return true;
}

bool ControlsDetached() {
  for (HWND h : {hwndTitleBar, hwndSysMenu, hwndMinMax, hwndMenu})
    if (WinQueryWindow(h, QW_PARENT, FALSE) != HWND_OBJECT) return false;
  return true;
}

TEST(Commands, AltFAltShiftFAndDoubleClickToggleTheFrameControls) {
  struct Case {
    const char* what;
    std::function<void(Desk&)> toggle;
    bool secondClick = false;  // a double click whose second click comes a step later
  };
  const Case cases[] = {
      {"Alt+f", [](Desk& d) { d.key('f', device::kAlt); }},
      {"Alt+Shift+F", [](Desk& d) { d.key('F', device::kAlt | device::kShift); }},
      {"Alt+F with Caps Lock", [](Desk& d) { d.key('F', device::kAlt); }},
      {"the menu command", [](Desk& d) { d.command(IDM_TOGGLECONTROLS); }},
      {"double click on the face", [](Desk& d) { d.doubleClick(d.clientCentre()); }},
      // The first click starts a drag that ends with its release; the second
      // comes once that is handled.
      {"double click, the second click later", [](Desk& d) { d.click(d.clientCentre()); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rect shown, frame;
    auto r = RunTavro({}, {[&](Desk& d) {
                        shown = d.clientRect();
                        frame = d.nativeRect();
                        c.toggle(d);
                      },
                      [&](Desk& d) {
                        if (c.secondClick) c.toggle(d);
                      },
                      [&](Desk& d) {
                        EXPECT_EQ(prefs.fControlsHidden, 1);
                        EXPECT_TRUE(ControlsDetached());
                        // The client grows into the freed space; the frame stays.
                        Rect hidden = d.clientRect();
                        EXPECT_GT(hidden.height(), shown.height());
                        EXPECT_EQ(d.nativeRect(), frame);
                        // The detached menu keeps taking its marks.
                        d.command(IDM_DIGITAL);
                        EXPECT_TRUE(d.checked(IDM_DIGITAL));
                        d.advance(1000);  // no double click with the clicks before
                        c.toggle(d);
                      },
                      [&](Desk& d) {
                        if (c.secondClick) c.toggle(d);
                      },
                      [&](Desk& d) {
                        EXPECT_EQ(prefs.fControlsHidden, 0);
                        EXPECT_TRUE(ControlsAttached(d.frame()));
                        EXPECT_EQ(d.clientRect(), shown);
                        EXPECT_EQ(d.nativeRect(), frame);
                      }});
    EXPECT_EQ(r.crash, "");
  }
}

TEST(Commands, AltXEndsTheProgramWithTheControlsHiddenAndWritesNothing) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift);
    auto r = RunTavro({.endsEarly = true}, {[](Desk& d) { d.key('f', device::kAlt); },
                      [&](Desk& d) {
                        EXPECT_TRUE(ControlsDetached());
                        d.key(shift ? 'X' : 'x', device::kAlt | (shift ? std::uint32_t{device::kShift} : 0u));
                      },
                      [](Desk&) { ADD_FAILURE() << "still running after Alt+X"; }});
    EXPECT_EQ(r.crash, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.profile, "");
  }
}

TEST(Commands, KeysThatMatchNoAcceleratorChangeNothing) {
  auto r = RunTavro({}, {[](Desk& d) {
                      d.key('f');
                      d.key('g', device::kAlt);
                      d.key('x', device::kCtrl | device::kAlt);
                    },
                    [](Desk& d) {
                      EXPECT_TRUE(ControlsAttached(d.frame()));
                      EXPECT_EQ(prefs.fControlsHidden, 0);
                    }});
  EXPECT_EQ(r.crash, "");
}

// A record saved with the controls hidden starts with them hidden, and the
// first toggle shows them.
TEST(Commands, RestoredHiddenControlsStartHidden) {
  PREFERENCES p = WithMode(A | T);
  p.fControlsHidden = 1;
  auto r = RunTavro({.preferences = Bytes(p)}, {[](Desk& d) {
                                             EXPECT_TRUE(ControlsDetached());
                                             EXPECT_EQ(prefs.fControlsHidden, 1);
                                             d.key('f', device::kAlt);
                                           },
                                           [](Desk& d) {
                                             EXPECT_TRUE(ControlsAttached(d.frame()));
                                             EXPECT_EQ(prefs.fControlsHidden, 0);
                                           }});
  EXPECT_EQ(r.crash, "");
}

TEST(Commands, DraggingTheFaceMovesTheFrame) {
  auto r = RunTavro({}, {[](Desk& d) {
                      Point from = d.clientCentre();
                      d.drag(from, {from.x + 40, from.y - 30});
                    },
                    [](Desk& d) {
                      SWP swp = d.framePos();
                      EXPECT_EQ(swp.x, 128 + 40);
                      EXPECT_EQ(swp.y, 384 - 30);
                      EXPECT_EQ(swp.cx, 341);
                      EXPECT_EQ(swp.cy, 384);
                      EXPECT_EQ(d.nativeRect(), Rect::fromOriginSize(168, 354, 341, 384));
                    }});
  EXPECT_EQ(r.crash, "");
}

// What a command can change: the settings, the window in front, the frame's
// place and state.
std::string Observed(Desk& d) {
  SWP swp = d.framePos();
  std::vector<std::uint8_t> p = Bytes(prefs);
  return std::string(p.begin(), p.end()) + std::to_string(WinQueryActiveWindow(HWND_DESKTOP, FALSE)) + " " +
         std::to_string(swp.x) + "," + std::to_string(swp.y) + "," + std::to_string(swp.cx) + "," +
         std::to_string(swp.cy) + "," + std::to_string(swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE));
}

// Every command the menu template holds is one the program acts on: it
// changes what the user sees, in the analog or (when the analog face leaves
// it nothing to do) the digital mode; Exit ends the program.
TEST(Commands, EveryCommandOfTheMenuIsHandled) {
  auto menu = res::ParseMenuTemplate(res::Find(res::Type::Menu, ID_RESOURCE));
  ASSERT_TRUE(menu);
  std::vector<USHORT> commands;
  for (const auto& bar : menu->items)
    for (const auto& item : bar.submenu)
      if (!(item.style & (MIS_SEPARATOR | MIS_SUBMENU))) commands.push_back(item.id);
  ASSERT_FALSE(commands.empty());
  for (USHORT id : commands) {
    SCOPED_TRACE(testing::Message() << "command " << id);
    static std::string before;
    auto post = [id](Desk& d) {
      before = Observed(d);
      WinPostMsg(d.client(), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    };
    // A dialog that opened is the change; Esc closes it.
    auto changed = [](Desk& d) {
      bool differs = Observed(d) != before;
      if (WinQueryActiveWindow(HWND_DESKTOP, FALSE) != d.frame()) d.device().typeKey(device::Key::Escape);
      return differs;
    };
    static bool inAnalog;
    auto r = RunTavro({.preferences = Bytes(WithMode(A | T | D)), .endsEarly = true},
                      {post,
                       [&](Desk& d) {
                         inAnalog = changed(d);
                         if (!inAnalog) d.command(IDM_DIGITAL);
                       },
                       [&](Desk& d) {
                         if (!inAnalog) post(d);
                       },
                       [&](Desk& d) { EXPECT_TRUE(inAnalog || changed(d)) << "nothing changed in either mode"; }});
    EXPECT_EQ(r.crash, "");
    if (r.exitCode != scenario::kStillRunning) {
      EXPECT_EQ(id, IDM_EXIT) << "only Exit ends the program";
    }
  }
}

// A stand-in for the open Date/Time dialog: it takes the focus and counts
// the ticks handed on to it.
struct Forwarded {
  int ticks = 0;
  MPARAM mp1 = nullptr, mp2 = nullptr;
};
Forwarded forwarded;

MRESULT EXPENTRY OpenDialogProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_TIMER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  forwarded = {forwarded.ticks + 1, mp1, mp2};
  return 0;
}

// While the Date/Time dialog is open, Date/Time only brings it to the focus
// (no second one, no nudge of the remembered minute), and every tick, of any
// timer id, reaches it with its parameters unchanged; once it is closed,
// only the clock gets the ticks.
TEST(Commands, AnOpenDateTimeDialogTakesTheFocusAndTheTicks) {
  auto r = RunTavro({}, {[](Desk& d) {
                      ASSERT_TRUE(WinRegisterClass(hab, "OpenDialog", OpenDialogProc, 0, 0));
                      HWND hwndDlg = WinCreateWindow(HWND_DESKTOP, "OpenDialog", "", WS_VISIBLE, 10, 10, 80, 60, 0,
                                                     HWND_TOP, 1, nullptr, nullptr);
                      ASSERT_NE(hwndDlg, 0u);
                      hwndTimeDlg = hwndDlg;
                      UCHAR minutes = dtLast.minutes;
                      d.command(IDM_DATETIME);
                      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), hwndDlg);
                      EXPECT_EQ(dtLast.minutes, minutes);

                      d.send(d.client(), WM_TIMER, MPFROMSHORT(42), MPFROMLONG(0x12345678));
                      EXPECT_EQ(forwarded.ticks, 1);
                      EXPECT_EQ(forwarded.mp1, MPFROMSHORT(42));
                      EXPECT_EQ(forwarded.mp2, MPFROMLONG(0x12345678));
                      d.advance(1000);
                    },
                    [](Desk& d) {
                      EXPECT_EQ(forwarded.ticks, 2);  // the clock's own tick
                      hwndTimeDlg = 0;
                      d.advance(1000);
                    },
                    [](Desk&) { EXPECT_EQ(forwarded.ticks, 2); }});
  EXPECT_EQ(r.crash, "");
}

}  // namespace
}  // namespace tavro
