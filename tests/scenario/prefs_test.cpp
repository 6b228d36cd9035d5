// The settings record across runs: what a save writes, what a restart
// brings back, damaged records, and the paths that must write nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/prf/atomic_file.h"

#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Bytes;
using scenario::Desk;
using scenario::Record;
using scenario::RunTavro;

constexpr std::size_t kSwpOffset = 28;

// A record unlike the defaults in every field.
PREFERENCES Sample() {
  PREFERENCES p{};
  p.usMajorTickPref = TICKS_NEVER;
  p.usMinorTickPref = TICKS_ALWAYS;
  p.clrBackground = CLR_WHITE;
  p.clrFace = CLR_BLUE;
  p.clrTickMarks = CLR_PALEGRAY;
  p.clrMinuteHand = CLR_BLACK;
  p.ulReserved = 0xDEADBEEF;
  p.fControlsHidden = 0;
  p.usDispMode = DM_DIGITAL | DM_DATE | DM_TIME;
  p.swp = {SWP_SIZE | SWP_MOVE | SWP_SHOW, 300, 400, 100, 50, 0x1234, 0x5678};
  return p;
}

std::vector<std::uint8_t> Head(const std::vector<std::uint8_t>& b) { return {b.begin(), b.begin() + kSwpOffset}; }

// The program killed in the middle of a save (its new profile written but
// not yet in place, as a crash or a power cut stops it), then started again:
// the profile is the old one, whole, the program starts from it, and its
// next save works.
TEST(Preferences, AProgramKilledWhileSavingStartsAgainFromTheOldProfile) {
  const PREFERENCES in = Sample();  // digital
  const std::string others = "[Other]\nkeep=me\n";
  auto killed = RunTavro({.preferences = Bytes(in), .profileExtra = others, .endsEarly = true},
                         {[](Desk& d) { d.command(IDM_ANALOG); },
                          [](Desk& d) {
                            prf::SetBeforeRenameHookForTesting([] { ::raise(SIGKILL); });
                            d.saveApplication();
                            ADD_FAILURE() << "the save was not stopped";
                          }});
  EXPECT_EQ(killed.crash, std::string("killed by signal ") + ::strsignal(SIGKILL));
  EXPECT_EQ(killed.profile, killed.profileBefore) << "the old profile, whole";

  auto again = RunTavro({.profileExtra = killed.profile}, {[&](Desk& d) {
                          EXPECT_EQ(Head(Bytes(prefs)), Head(Bytes(in))) << "the settings saved last";
                          EXPECT_TRUE(d.checked(IDM_DIGITAL));
                          d.command(IDM_ANALOG);
                          EXPECT_TRUE(d.saveApplication());
                        }});
  EXPECT_EQ(again.crash, "");
  auto stored = again.storedPreferences();
  ASSERT_TRUE(stored);
  EXPECT_EQ(Record(*stored).usDispMode & (DM_ANALOG | DM_DIGITAL), DM_ANALOG);
  EXPECT_NE(again.profile.find(others), std::string::npos);
}

TEST(Preferences, RestartRestoresEveryFieldAndThePosition) {
  const PREFERENCES in = Sample();
  auto r = RunTavro({.preferences = Bytes(in)}, {[&](Desk& d) {
                 EXPECT_EQ(Head(Bytes(prefs)), Head(Bytes(in)));
                 SWP swp = d.framePos();
                 EXPECT_EQ(swp.x, 50);
                 EXPECT_EQ(swp.y, 100);
                 EXPECT_EQ(swp.cx, 400);
                 EXPECT_EQ(swp.cy, 300);
                 EXPECT_TRUE(WinIsWindowVisible(d.frame()));
                 // The stored handles were replaced before positioning.
                 EXPECT_EQ(HWND{prefs.swp.hwnd}, d.frame());  // copies: packed fields
                 EXPECT_EQ(HWND{prefs.swp.hwndInsertBehind}, HWND_TOP);
                 // Digital with date and time: all three checked, both enabled.
                 EXPECT_TRUE(d.checked(IDM_DIGITAL));
                 EXPECT_FALSE(d.checked(IDM_ANALOG));
                 EXPECT_TRUE(d.checked(IDM_TIME));
                 EXPECT_TRUE(d.checked(IDM_DATE));
                 EXPECT_FALSE(d.disabled(IDM_TIME));
                 EXPECT_FALSE(d.disabled(IDM_DATE));
                 EXPECT_TRUE(d.saveApplication());
               }});
  EXPECT_EQ(r.crash, "");
  auto stored = r.storedPreferences();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 46u);
  EXPECT_EQ(Head(*stored), Head(Bytes(in)));  // ulReserved included
  PREFERENCES out = Record(*stored);
  EXPECT_EQ(out.swp.x, 50);
  EXPECT_EQ(out.swp.cx, 400);
  EXPECT_NE(HWND{out.swp.hwnd}, 0x5678u);  // copied: a packed field binds to no reference
}

TEST(Preferences, MovedMinimizedAndMaximizedFramesComeBackAsSaved) {
  struct Case {
    const char* what;
    USHORT fs;  // the state the first run leaves the frame in
  };
  const Case cases[] = {{"moved", 0}, {"minimized", SWP_MINIMIZE}, {"maximized", SWP_MAXIMIZE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SWP saved{};
    auto first = RunTavro({}, {[&](Desk& d) {
                       WinSetWindowPos(d.frame(), 0, 200, 150, 300, 250, SWP_MOVE | SWP_SIZE);
                       if (c.fs) WinSetWindowPos(d.frame(), 0, 0, 0, 0, 0, c.fs);
                       EXPECT_TRUE(d.saveApplication());
                     }});
    auto stored = first.storedPreferences();
    ASSERT_TRUE(stored);
    saved = Record(*stored).swp;
    EXPECT_EQ(saved.fs & (SWP_MINIMIZE | SWP_MAXIMIZE), c.fs);
    auto second = RunTavro({.preferences = *stored}, {[&](Desk& d) {
                        SWP swp = d.framePos();
                        EXPECT_EQ(swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE), c.fs);
                        EXPECT_EQ(swp.x, saved.x);
                        EXPECT_EQ(swp.y, saved.y);
                        EXPECT_EQ(swp.cx, saved.cx);
                        EXPECT_EQ(swp.cy, saved.cy);
                        EXPECT_TRUE(WinIsWindowVisible(d.frame()));
                      }});
    EXPECT_EQ(second.crash, "");
  }
}

// Damaged or foreign records: the program starts, keeps its frame usable,
// and writes the record back as it found it, apart from the position.
TEST(Preferences, DamagedRecordsStartAndAreWrittenBackUnchangedApartFromThePosition) {
  auto with = [](auto change) {
    PREFERENCES p = Sample();
    change(p);
    return Bytes(p);
  };
  auto sample = Bytes(Sample());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> stored;
  };
  const Case cases[] = {
      {"shorter than 46 bytes", {sample.begin(), sample.begin() + 10}},
      {"longer than 46 bytes", [&] { auto b = sample; b.insert(b.end(), 10, 0xAB); return b; }()},
      {"display mode 0", with([](PREFERENCES& p) { p.usDispMode = 0; })},
      {"tick preference 3", with([](PREFERENCES& p) { p.usMajorTickPref = 3, p.usMinorTickPref = 3; })},
      {"colour 99", with([](PREFERENCES& p) { p.clrFace = 99, p.clrBackground = 99; })},
      {"negative frame size", with([](PREFERENCES& p) { p.swp.cx = -50, p.swp.cy = -20; })},
      {"zero frame size", with([](PREFERENCES& p) { p.swp.cx = 0, p.swp.cy = 0; })},
      {"enormous frame size", with([](PREFERENCES& p) { p.swp.cx = 30000, p.swp.cy = 30000; })},
      {"off the screen", with([](PREFERENCES& p) { p.swp.x = 5000, p.swp.y = -3000; })},
      {"all flags", with([](PREFERENCES& p) { p.swp.fs = 0xFFFF; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> expectedHead = c.stored;
    expectedHead.resize(46, 0);
    expectedHead.resize(kSwpOffset);
    auto r = RunTavro({.preferences = c.stored}, {[&](Desk& d) {
                   SWP swp = d.framePos();
                   if (!(swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE))) {
                     // A frame the user can see and reach.
                     EXPECT_GT(swp.cx, 0);
                     EXPECT_GT(swp.cy, 0);
                     EXPECT_LE(swp.cx, 1024);
                     EXPECT_LE(swp.cy, 768);
                     EXPECT_LT(swp.x, 1024);
                     EXPECT_LT(swp.y, 768);
                     EXPECT_GT(swp.x + swp.cx, 0);
                     EXPECT_GT(swp.y + swp.cy, 0);
                   }
                   EXPECT_TRUE(WinIsWindowVisible(d.frame()));
                   d.advance(3000);  // a few ticks and paints on the odd values
                 },
                 [](Desk& d) { EXPECT_TRUE(d.saveApplication()); }});
    EXPECT_EQ(r.crash, "");
    auto stored = r.storedPreferences();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 46u);
    EXPECT_EQ(Head(*stored), expectedHead);
  }
}

// A restored frame comes up reachable: moved wholly onto the screen where
// less than a quarter of it, or not its top edge, lies there; cut where it
// is larger than the screen, raised to the smallest frame where smaller.
// Partly off an edge it stays. The save writes where it came up.
TEST(Preferences, ARestoredFrameComesUpWhereItCanBeReached) {
  constexpr int kMin = -1;  // the frame's smallest tracking size
  struct Case {
    const char* what;
    Size screen;
    USHORT fs;
    Rect stored;    // x, y, cx, cy as in the record
    Rect expected;  // the same, as the frame comes up
  };
  const Size vga{640, 480}, xga{1024, 768}, hd{1920, 1080};
  const Case cases[] = {
      {"wholly off the right and top", vga, 0, {700, 384, 341, 384}, {299, 96, 341, 384}},
      {"one pel on the screen", xga, 0, {1023, 767, 341, 384}, {683, 384, 341, 384}},
      {"a corner off the lower left", xga, 0, {-330, -370, 341, 384}, {0, 0, 341, 384}},
      {"32767 everywhere", xga, 0, {32767, 32767, 32767, 32767}, {0, 0, 1024, 768}},
      {"-32768 everywhere", xga, 0, {-32768, -32768, -32768, -32768}, {0, 0, 341, 384}},
      {"1x1", xga, 0, {100, 100, 1, 1}, {100, 100, kMin, kMin}},
      {"zero size", xga, 0, {100, 100, 0, 0}, {100, 100, 341, 384}},
      {"negative size", xga, 0, {100, 100, -50, -20}, {100, 100, 341, 384}},
      {"larger than the screen", xga, 0, {50, 50, 2000, 1000}, {0, 0, 1024, 768}},
      {"wholly off the left", xga, 0, {-400, 100, 341, 384}, {0, 100, 341, 384}},
      {"wholly off the right", xga, 0, {1100, 100, 341, 384}, {683, 100, 341, 384}},
      {"wholly below", xga, 0, {200, -500, 341, 384}, {200, 0, 341, 384}},
      {"wholly above", xga, 0, {200, 800, 341, 384}, {200, 384, 341, 384}},
      {"the title bar above the top", xga, 0, {200, 500, 341, 384}, {200, 384, 341, 384}},
      {"partly off the left stays", xga, 0, {-100, 200, 341, 384}, {-100, 200, 341, 384}},
      {"partly off the right stays", xga, 0, {900, 100, 341, 384}, {900, 100, 341, 384}},
      {"partly below stays", xga, 0, {200, -200, 341, 384}, {200, -200, 341, 384}},
      {"from a larger screen, on it", hd, 0, {1500, 600, 341, 384}, {1500, 600, 341, 384}},
      {"from a larger screen, off this one", xga, 0, {1500, 600, 341, 384}, {683, 384, 341, 384}},
      {"an icon off the screen", xga, SWP_MINIMIZE, {5000, 5000, 0, 0}, {kMin, kMin, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SWP in{static_cast<USHORT>(c.fs | SWP_SIZE | SWP_MOVE | SWP_SHOW), static_cast<SHORT>(c.stored.yTop),
           static_cast<SHORT>(c.stored.xRight), static_cast<SHORT>(c.stored.yBottom),
           static_cast<SHORT>(c.stored.xLeft), 0, 0};
    Rect expected = c.expected;
    auto r = RunTavro({.screen = c.screen, .preferences = Bytes(scenario::SavedRecord(DM_TIME | DM_ANALOG, in))},
                      {[&](Desk& d) {
                        SWP swp = d.framePos();
                        EXPECT_EQ(swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE), c.fs);
                        if (c.fs & SWP_MINIMIZE) {
                          // At the screen's upper right corner, at the icon's size.
                          expected = {c.screen.cx - swp.cx, c.screen.cy - swp.cy, swp.cx, swp.cy};
                          EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
                        }
                        TRACKINFO ti{};
                        WinSendMsg(d.frame(), WM_QUERYTRACKINFO, MPFROMSHORT(TF_MOVE), MPFROMP(&ti));
                        if (expected.xRight == kMin) expected.xRight = ti.ptlMinTrackSize.x;
                        if (expected.yTop == kMin) expected.yTop = ti.ptlMinTrackSize.y;
                        EXPECT_EQ(swp.x, expected.xLeft);
                        EXPECT_EQ(swp.y, expected.yBottom);
                        EXPECT_EQ(swp.cx, expected.xRight);
                        EXPECT_EQ(swp.cy, expected.yTop);
                        EXPECT_EQ(d.nativeRect(), Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy));
                        EXPECT_TRUE(d.saveApplication());
                        EXPECT_EQ(prefs.swp.x, swp.x) << "saved where it came up";
                        EXPECT_EQ(prefs.swp.y, swp.y);
                        EXPECT_EQ(prefs.swp.cx, swp.cx);
                        EXPECT_EQ(prefs.swp.cy, swp.cy);
                      }});
    EXPECT_EQ(r.crash, "");
    // What the profile holds now (the child's sizes aside, known here).
    auto stored = r.storedPreferences();
    ASSERT_TRUE(stored);
    SWP out = Record(*stored).swp;
    if (c.fs & SWP_MINIMIZE) continue;
    EXPECT_EQ(out.x, c.expected.xLeft);
    EXPECT_EQ(out.y, c.expected.yBottom);
    if (c.expected.xRight != kMin) {
      EXPECT_EQ(out.cx, c.expected.xRight);
      EXPECT_EQ(out.cy, c.expected.yTop);
    }
  }
}

TEST(Preferences, DisplayModeZeroMarksAnalog) {
  auto r = RunTavro({.preferences = [] { PREFERENCES p = Sample(); p.usDispMode = 0; return Bytes(p); }()},
               {[](Desk& d) {
                 EXPECT_TRUE(d.checked(IDM_ANALOG));
                 EXPECT_FALSE(d.checked(IDM_DIGITAL));
                 EXPECT_FALSE(d.checked(IDM_TIME));
                 EXPECT_FALSE(d.checked(IDM_DATE));
                 EXPECT_TRUE(d.disabled(IDM_DATE));
                 EXPECT_TRUE(d.disabled(IDM_TIME));
               }});
  EXPECT_EQ(r.crash, "");
}

TEST(Preferences, ExitWritesNothing) {
  for (bool withRecord : {false, true}) {
    SCOPED_TRACE(withRecord);
    scenario::Setup setup;
    setup.profileExtra = "[Other]\nkey=value\n";
    if (withRecord) setup.preferences = Bytes(Sample());
    // A change that a save would write, then Exit.
    auto r = RunTavro(setup, {[](Desk& d) { d.command(IDM_ANALOG); }, [](Desk& d) { d.command(IDM_EXIT); }});
    EXPECT_EQ(r.crash, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.profile, r.profileBefore);
  }
}

TEST(Preferences, TerminationSavesThenEndsWithExitCodeZero) {
  auto r = RunTavro({}, {[](Desk& d) {
                 d.command(IDM_DIGITAL);
                 d.terminate();
               }});
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(r.exitCode, 0);
  auto stored = r.storedPreferences();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 46u);
  EXPECT_EQ(Record(*stored).usDispMode, DM_DIGITAL | DM_TIME);
}

// With a dialog open the desktop's ending still saves and ends the
// program: the dialog's loop gives way to the program's.
TEST(Preferences, TerminationWithADialogOpenSavesThenEndsWithExitCodeZero) {
  auto r = RunTavro({}, {[](Desk& d) {
                           d.command(IDM_DIGITAL);
                           WinPostMsg(d.client(), WM_COMMAND, MPFROMSHORT(IDM_TICKS), MPFROM2SHORT(CMDSRC_MENU, FALSE));
                         },
                         [](Desk& d) {
                           EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP, FALSE), d.frame()) << "the dialog runs";
                           d.terminate();
                         }});
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(r.exitCode, 0);
  auto stored = r.storedPreferences();
  ASSERT_TRUE(stored);
  EXPECT_EQ(Record(*stored).usDispMode, DM_DIGITAL | DM_TIME);
}

// The user hears of it too: one line on stderr names the file and why.
TEST(Preferences, AFailedWriteIsReportedAsTheSaveResult) {
  auto r = RunTavro({.beforeStart = [] { ::setenv("USER_INI", "/proc/version/user.ini", 1); }},
               {[](Desk& d) { EXPECT_FALSE(d.saveApplication()); }});
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  EXPECT_NE(r.stderrText.find("/proc/version/user.ini: its folder cannot be made"), std::string::npos)
      << r.stderrText;
}

}  // namespace
}  // namespace tavro
