// The colours, tick-marks and about dialogs as a user drives them: opened
// from the Settings menu by its mnemonics, worked with clicks and keys, and
// judged by the buttons' states, the swatches' and the face's pels, the
// settings record and the profile after a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "platform/win/win_internal.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Bytes;
using scenario::Desk;
using scenario::Record;
using scenario::RunTavro;
using scenario::Step;

constexpr USHORT kOk = DID_OK, kCancel = DID_CANCEL;

PREFERENCES Saved() { return scenario::SavedRecord(DM_TIME | DM_ANALOG, {0, 384, 341, 384, 128, 0, 0}); }

std::uint32_t Rgb(LONG clr) { return static_cast<std::uint32_t>(GpiQueryRGBColor(hps, 0, clr)) & 0x00FFFFFF; }

// The modal dialog in front: the active window while it runs.
HWND Dialog() { return WinQueryActiveWindow(HWND_DESKTOP, FALSE); }
HWND Item(USHORT id) { return WinWindowFromID(Dialog(), id); }
bool Checked(USHORT id) { return SHORT1FROMMR(WinSendMsg(Item(id), BM_QUERYCHECK, 0, 0)) != 0; }

// A point of a control on the desktop, (dx, dy) pels from its lower left
// corner; a negative dx or dy counts from the right or top edge.
Point ItemPoint(USHORT id, int dx, int dy) {
  RECTL rcl;
  WinQueryWindowRect(Item(id), &rcl);
  POINTL ptl{dx >= 0 ? rcl.xLeft + dx : rcl.xRight + dx, dy >= 0 ? rcl.yBottom + dy : rcl.yTop + dy};
  WinMapWindowPoints(Item(id), HWND_DESKTOP, &ptl, 1);
  return {ptl.x, ptl.y};
}
Point ItemCentre(USHORT id) {
  RECTL rcl;
  WinQueryWindowRect(Item(id), &rcl);
  return ItemPoint(id, (rcl.xRight - rcl.xLeft) / 2, (rcl.yTop - rcl.yBottom) / 2);
}
void ClickItem(Desk& d, USHORT id) { d.click(ItemCentre(id)); }

// The Settings menu by its mnemonics, as a keyboard user opens the dialogs.
void OpenColors(Desk& d) { d.key('s', device::kAlt), d.key('c'); }
void OpenTicks(Desk& d) { d.key('s', device::kAlt), d.key('t'); }
void OpenAbout(Desk& d) { d.key('s', device::kAlt), d.key('b'); }
void Enter(Desk& d) { d.device().typeKey(device::Key::Enter); }
void Escape(Desk& d) { d.device().typeKey(device::Key::Escape); }

// A step that only looks: the next one runs a second later.
void ExpectDialog(Desk&, USHORT idDlg) {
  ASSERT_NE(Dialog(), hwndFrame) << "a dialog is open";
  EXPECT_EQ(WinQueryWindowUShort(Dialog(), QWS_ID), idDlg);
}
void ExpectNoDialog(Desk&) { EXPECT_EQ(Dialog(), hwndFrame) << "the dialog has closed"; }

// --- the colours dialog ---

struct Swatch {
  const char* name;
  LONG clr;
};
constexpr Swatch kSwatches[] = {
    {"Red", CLR_RED},           {"Yellow", CLR_YELLOW},     {"Green", CLR_GREEN},       {"Cyan", CLR_CYAN},
    {"Blue", CLR_BLUE},         {"Pink", CLR_PINK},         {"PaleGray", CLR_PALEGRAY}, {"White", CLR_WHITE},
    {"DarkRed", CLR_DARKRED},   {"Brown", CLR_BROWN},       {"DarkGreen", CLR_DARKGREEN}, {"DarkCyan", CLR_DARKCYAN},
    {"DarkBlue", CLR_DARKBLUE}, {"DarkPink", CLR_DARKPINK}, {"DarkGray", CLR_DARKGRAY}, {"Black", CLR_BLACK},
};
USHORT SwatchId(LONG clr) { return static_cast<USHORT>(clr + IDD_SWATCHBIAS); }

// Exactly the swatch of clrChecked (none for a colour without one) is
// checked, and each is drawn as its state says: a solid block when checked,
// a frame of its colour around a window-coloured centre when not.
void ExpectSwatches(Desk& d, LONG clrChecked) {
  for (const Swatch& s : kSwatches) {
    SCOPED_TRACE(s.name);
    USHORT id = SwatchId(s.clr);
    bool fChecked = s.clr == clrChecked;
    EXPECT_EQ(Checked(id), fChecked);
    EXPECT_EQ(d.pel(ItemPoint(id, 3, 3)), Rgb(s.clr)) << "the frame";
    EXPECT_EQ(d.pel(ItemCentre(id)), fChecked ? Rgb(s.clr) : Rgb(SYSCLR_WINDOW)) << "the centre";
  }
}

void ExpectPart(USHORT idPart) {
  for (USHORT id : {IDD_BACKGROUND, IDD_FACE, IDD_TICKMARKS, IDD_MINUTEHAND})
    EXPECT_EQ(Checked(id), id == idPart) << "part button " << id;
}

// The clock's pels: the centre disc of the face away from the hands, and a
// corner of the client.
std::uint32_t FacePel(Desk& d) { return d.pel(d.pagePoint(58, 58)); }
std::uint32_t BackgroundPel(Desk& d) { return d.pel(d.clientPoint(2, 2)); }

struct Colors {
  LONG clrBackground, clrFace, clrTickMarks, clrMinuteHand;
};
void ExpectColors(const Colors& c) {
  EXPECT_EQ(prefs.clrBackground, c.clrBackground);
  EXPECT_EQ(prefs.clrFace, c.clrFace);
  EXPECT_EQ(prefs.clrTickMarks, c.clrTickMarks);
  EXPECT_EQ(prefs.clrMinuteHand, c.clrMinuteHand);
}
constexpr Colors kDefaultColors = {CLR_DARKCYAN, CLR_CYAN, CLR_PINK, CLR_DARKPINK};

// Opened a second time, the dialog starts from the stored colours again.
TEST(ColorsDialog, EachPartShowsItsOwnColourAndOkPaintsOnlyTheFaceAnew) {
  auto r = RunTavro({.preferences = Bytes(Saved())},
                    {
                        OpenColors,
                        [](Desk& d) {
                          ExpectDialog(d, IDD_COLORS);
                          ExpectPart(IDD_BACKGROUND);
                          ExpectSwatches(d, CLR_DARKCYAN);
                          RECTL rcl;
                          WinQueryWindowRect(Item(SwatchId(CLR_RED)), &rcl);
                          EXPECT_EQ(d.pel(ItemPoint(SwatchId(CLR_RED), rcl.xRight + 3, 4)), Rgb(SYSCLR_DIALOGBACKGROUND))
                              << "the dialog's face between the swatches, inside their group box";
                          ClickItem(d, IDD_FACE);
                        },
                        [](Desk& d) {
                          ExpectPart(IDD_FACE);
                          ExpectSwatches(d, CLR_CYAN);
                          ClickItem(d, SwatchId(CLR_YELLOW));
                        },
                        [](Desk& d) {
                          ExpectSwatches(d, CLR_YELLOW);
                          ClickItem(d, IDD_BACKGROUND);
                        },
                        [](Desk& d) {
                          ExpectPart(IDD_BACKGROUND);
                          ExpectSwatches(d, CLR_DARKCYAN);
                          ClickItem(d, IDD_MINUTEHAND);
                        },
                        [](Desk& d) {
                          ExpectSwatches(d, CLR_DARKPINK);
                          ClickItem(d, IDD_FACE);
                        },
                        [](Desk& d) {
                          ExpectSwatches(d, CLR_YELLOW);
                          ExpectColors(kDefaultColors);  // nothing stored before OK
                          ClickItem(d, kOk);
                        },
                        [](Desk& d) {
                          ExpectNoDialog(d);
                          ExpectColors({CLR_DARKCYAN, CLR_YELLOW, CLR_PINK, CLR_DARKPINK});
                          EXPECT_EQ(shdFace.clrBase, CLR_YELLOW) << "the shades follow";
                          EXPECT_EQ(FacePel(d), Rgb(CLR_YELLOW));
                          EXPECT_EQ(BackgroundPel(d), Rgb(CLR_DARKCYAN));
                          OpenColors(d);
                        },
                        [](Desk& d) {
                          // Opened again: the background once more, then the face's new colour.
                          ExpectPart(IDD_BACKGROUND);
                          ExpectSwatches(d, CLR_DARKCYAN);
                          ClickItem(d, IDD_FACE);
                        },
                        [](Desk& d) {
                          ExpectSwatches(d, CLR_YELLOW);
                          Escape(d);
                        },
                        ExpectNoDialog,
                    });
  EXPECT_EQ(r.crash, "");
}

// Cancel, by its button or Esc, keeps every colour, though the caller derives
// the shades and lays the face out again: shades and a page viewport spoiled
// while the dialog runs are whole again once it has closed.
TEST(ColorsDialog, CancelKeepsTheColours) {
  static RECTL viewport;
  const struct {
    const char* what;
    Step close;
  } cases[] = {
      {"Cancel", [](Desk& d) { ClickItem(d, kCancel); }},
      {"Esc", Escape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = RunTavro({.preferences = Bytes(Saved())},
                      {
                          OpenColors,
                          [](Desk& d) { ClickItem(d, IDD_FACE), ClickItem(d, SwatchId(CLR_RED)); },
                          [](Desk& d) { ClickItem(d, IDD_BACKGROUND), ClickItem(d, SwatchId(CLR_WHITE)); },
                          [](Desk& d) {
                            ExpectSwatches(d, CLR_WHITE);
                            ClickItem(d, IDD_FACE);
                          },
                          [](Desk& d) {
                            ExpectSwatches(d, CLR_RED);
                            GpiQueryPageViewport(hps, &viewport);
                            RECTL spoiled{0, 0, 10, 10};
                            GpiSetPageViewport(hps, &spoiled);
                            shdFace.clrBase = CLR_BLUE;
                          },
                          c.close,
                          [](Desk& d) {
                            ExpectNoDialog(d);
                            ExpectColors(kDefaultColors);
                            EXPECT_EQ(shdFace.clrBase, CLR_CYAN);
                            RECTL now{};
                            GpiQueryPageViewport(hps, &now);
                            EXPECT_EQ((std::vector<LONG>{now.xLeft, now.yBottom, now.xRight, now.yTop}),
                                      (std::vector<LONG>{viewport.xLeft, viewport.yBottom, viewport.xRight, viewport.yTop}));
                            EXPECT_EQ(FacePel(d), Rgb(CLR_CYAN));
                            EXPECT_EQ(BackgroundPel(d), Rgb(CLR_DARKCYAN));
                          },
                      });
    EXPECT_EQ(r.crash, "");
  }
}

// White and Black are the negative indices -2 and -1, stored as 32-bit
// values; OK by its button or by Enter from a swatch.
TEST(ColorsDialog, WhiteAndBlackReachTheProfileAsNegativeIndices) {
  const struct {
    const char* what;
    Step close;
  } cases[] = {
      {"OK", [](Desk& d) { ClickItem(d, kOk); }},
      {"Enter", Enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = RunTavro({.preferences = Bytes(Saved())},
                      {
                          OpenColors,
                          [](Desk& d) { ClickItem(d, SwatchId(CLR_WHITE)); },
                          [](Desk& d) { ClickItem(d, IDD_TICKMARKS), ClickItem(d, SwatchId(CLR_BLACK)); },
                          c.close,
                          [](Desk& d) {
                            ExpectNoDialog(d);
                            EXPECT_TRUE(d.saveApplication());
                          },
                      });
    EXPECT_EQ(r.crash, "");
    auto stored = r.storedPreferences();
    ASSERT_TRUE(stored.has_value());
    PREFERENCES p = Record(*stored);
    EXPECT_EQ(p.clrBackground, CLR_WHITE);
    EXPECT_EQ(p.clrFace, CLR_CYAN);
    EXPECT_EQ(p.clrTickMarks, CLR_BLACK);
    EXPECT_EQ(p.clrMinuteHand, CLR_DARKPINK);
    // Little-endian, as the record lies in memory: bytes 4 to 7 and 12 to 15.
    EXPECT_EQ(std::vector<std::uint8_t>(stored->begin() + 4, stored->begin() + 8),
              (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(std::vector<std::uint8_t>(stored->begin() + 12, stored->begin() + 16),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  }
}

// A stored colour that no swatch offers (a damaged or foreign record) checks
// no swatch and survives OK. Taken as an id it would name OK (-7), Cancel
// (-6), a static (247) or the Background button itself (249).
TEST(ColorsDialog, ColourWithoutASwatchChecksNoneAndIsKept) {
  for (LONG clr : {-7L, -6L, 0L, 247L, 249L, 100000L}) {
    SCOPED_TRACE(clr);
    PREFERENCES stored = Saved();
    stored.clrBackground = clr;
    auto r = RunTavro({.preferences = Bytes(stored)},
                      {
                          OpenColors,
                          [](Desk& d) {
                            ExpectDialog(d, IDD_COLORS);
                            ExpectPart(IDD_BACKGROUND);
                            ExpectSwatches(d, 0x7FFF);
                            ClickItem(d, IDD_FACE);
                          },
                          [](Desk& d) {
                            ExpectSwatches(d, CLR_CYAN);
                            ClickItem(d, IDD_BACKGROUND);
                          },
                          [](Desk& d) {
                            ExpectSwatches(d, 0x7FFF);
                            // A click notice from a control that is no swatch chooses nothing.
                            for (USHORT id : {USHORT(kOk), USHORT(255), USHORT(24)})
                              d.send(Dialog(), WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), 0);
                            ClickItem(d, kOk);
                          },
                          [clr](Desk& d) {
                            ExpectNoDialog(d);
                            ExpectColors({clr, CLR_CYAN, CLR_PINK, CLR_DARKPINK});
                          },
                      });
    EXPECT_EQ(r.crash, "");
  }
}

void Key(Desk& d, device::Key key, std::uint32_t mods = 0) { d.device().typeKey(key, 0, mods); }
HWND Focus() { return WinQueryFocus(HWND_DESKTOP, FALSE); }

// Without the pointer: Tab to the part buttons (onto the checked one), Down
// to the next part, Tab to the swatches, Right, Space to choose, Enter.
TEST(ColorsDialog, KeyboardAlone) {
  auto r = RunTavro({.preferences = Bytes(Saved())},
                    {
                        OpenColors,
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(kOk));
                          Key(d, device::Key::Tab);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(IDD_BACKGROUND)) << "the checked part";
                          Key(d, device::Key::Down);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(IDD_FACE));
                          ExpectPart(IDD_FACE);
                          ExpectSwatches(d, CLR_CYAN);
                          Key(d, device::Key::Tab);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(SwatchId(CLR_RED))) << "the first swatch";
                          EXPECT_EQ(d.pel(ItemPoint(SwatchId(CLR_RED), 0, 0)), Rgb(SYSCLR_WINDOWTEXT)) << "marked";
                          Key(d, device::Key::Right);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(SwatchId(CLR_YELLOW)));
                          EXPECT_EQ(d.pel(ItemPoint(SwatchId(CLR_YELLOW), -1, -1)), Rgb(SYSCLR_WINDOWTEXT)) << "marked";
                          EXPECT_EQ(d.pel(ItemPoint(SwatchId(CLR_RED), 0, 0)), Rgb(SYSCLR_DIALOGBACKGROUND)) << "no more";
                          ExpectSwatches(d, CLR_CYAN);  // moving the focus chooses nothing
                          Key(d, device::Key::Space);
                        },
                        [](Desk& d) {
                          ExpectSwatches(d, CLR_YELLOW);
                          Key(d, device::Key::Tab);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(kOk)) << "round to OK";
                          Key(d, device::Key::Tab, device::kShift);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(SwatchId(CLR_RED)));
                          Enter(d);
                        },
                        [](Desk& d) {
                          ExpectNoDialog(d);
                          ExpectColors({CLR_DARKCYAN, CLR_YELLOW, CLR_PINK, CLR_DARKPINK});
                        },
                    });
  EXPECT_EQ(r.crash, "");
}

// --- the tick-marks dialog ---

constexpr USHORT kTickButtons[] = {IDD_MAJORTICKS | TICKS_ALWAYS,  IDD_MAJORTICKS | TICKS_NOTICONIC,
                                   IDD_MAJORTICKS | TICKS_NEVER,   IDD_MINORTICKS | TICKS_ALWAYS,
                                   IDD_MINORTICKS | TICKS_NOTICONIC, IDD_MINORTICKS | TICKS_NEVER};

// The stored preferences check their buttons; a value other than 1, 2 or 4
// checks none of its group and is stored back unchanged on OK.
TEST(TicksDialog, ChecksTheStoredPreferencesAndKeepsOthersOnOk) {
  const struct {
    USHORT usMajor, usMinor;
    std::vector<USHORT> checked;
  } cases[] = {
      {TICKS_ALWAYS, TICKS_NOTICONIC, {0x101, 0x202}},
      {TICKS_NEVER, TICKS_ALWAYS, {0x104, 0x201}},
      {TICKS_NOTICONIC, TICKS_NEVER, {0x102, 0x204}},
      {3, TICKS_NOTICONIC, {0x202}},
      {TICKS_ALWAYS, 0, {0x101}},
      {0x0101, 0x0204, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.usMajor << " / " << c.usMinor);
    PREFERENCES stored = Saved();
    stored.usMajorTickPref = c.usMajor;
    stored.usMinorTickPref = c.usMinor;
    auto r = RunTavro({.preferences = Bytes(stored)},
                      {
                          OpenTicks,
                          [&](Desk& d) {
                            ExpectDialog(d, IDD_TICKS);
                            for (USHORT id : kTickButtons)
                              EXPECT_EQ(Checked(id), std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end())
                                  << "button " << id;
                            Enter(d);
                          },
                          [&](Desk& d) {
                            ExpectNoDialog(d);
                            EXPECT_EQ(prefs.usMajorTickPref, c.usMajor);
                            EXPECT_EQ(prefs.usMinorTickPref, c.usMinor);
                          },
                      });
    EXPECT_EQ(r.crash, "");
  }
}

// Without the pointer: Tab into each group lands on its checked button,
// the arrows choose within it, Enter is OK.
TEST(TicksDialog, KeyboardAlone) {
  auto r = RunTavro({.preferences = Bytes(Saved())},
                    {
                        OpenTicks,
                        [](Desk& d) { Key(d, device::Key::Tab); },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(0x101));
                          Key(d, device::Key::Down);
                        },
                        [](Desk& d) {
                          EXPECT_TRUE(Checked(0x102));
                          Key(d, device::Key::Tab);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(0x202));
                          Key(d, device::Key::Down);
                        },
                        [](Desk& d) {
                          EXPECT_TRUE(Checked(0x204));
                          Key(d, device::Key::Tab);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(kOk)) << "round to OK";
                          Key(d, device::Key::Tab);
                        },
                        [](Desk& d) {
                          EXPECT_EQ(Focus(), Item(0x102));
                          Key(d, device::Key::Up);
                        },
                        [](Desk& d) {
                          EXPECT_TRUE(Checked(0x101));
                          Enter(d);
                        },
                        [](Desk& d) {
                          ExpectNoDialog(d);
                          EXPECT_EQ(prefs.usMajorTickPref, TICKS_ALWAYS);
                          EXPECT_EQ(prefs.usMinorTickPref, TICKS_NEVER);
                          EXPECT_TRUE(d.saveApplication());
                        },
                    });
  EXPECT_EQ(r.crash, "");
  auto stored = r.storedPreferences();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(Record(*stored).usMajorTickPref, TICKS_ALWAYS);
  EXPECT_EQ(Record(*stored).usMinorTickPref, TICKS_NEVER);
}

// Whether the minor tick marks are on the face: a dark stroke near radius 84
// at positions clear of the hands at this time of day (10:08:30 onwards).
bool MinorTicksDrawn(Desk& d) {
  RECTL vp{};
  GpiQueryPageViewport(hps, &vp);
  std::uint32_t dark = Rgb(shdFace.clrDark);
  for (int k : {16, 17, 22, 23}) {
    double theta = k * 6 * 3.14159265358979 / 180;
    int x = vp.xLeft + static_cast<int>((100 + 84 * std::sin(theta)) * (vp.xRight - vp.xLeft) / 200);
    int y = vp.yBottom + static_cast<int>((100 + 84 * std::cos(theta)) * (vp.yTop - vp.yBottom) / 200);
    bool found = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) found = found || d.pel(d.clientPoint(x + dx, y + dy)) == dark;
    if (!found) return false;
  }
  return true;
}

void Minimize(Desk& d) {
  RECTL rcl;
  WinQueryWindowRect(hwndMinMax, &rcl);
  POINTL ptl{rcl.xLeft + (rcl.xRight - rcl.xLeft) / 4, (rcl.yBottom + rcl.yTop) / 2};
  WinMapWindowPoints(hwndMinMax, HWND_DESKTOP, &ptl, 1);
  d.click({ptl.x, ptl.y});
}

// "Except When Iconic" for the minor marks: drawn at once while restored,
// gone while minimized. Cancel keeps "Always", which draws them in both.
TEST(TicksDialog, MinorTicksExceptWhenIconic) {
  const struct {
    const char* what;
    USHORT idClicked;
    Step close;
    USHORT usMinor;
    bool fRestored, fMinimized;
  } cases[] = {
      {"Except When Iconic, OK", 0x202, [](Desk& d) { ClickItem(d, kOk); }, TICKS_NOTICONIC, true, false},
      {"Except When Iconic, Enter", 0x202, Enter, TICKS_NOTICONIC, true, false},
      {"Never, OK", 0x204, [](Desk& d) { ClickItem(d, kOk); }, TICKS_NEVER, false, false},
      {"Except When Iconic, Cancel", 0x202, [](Desk& d) { ClickItem(d, kCancel); }, TICKS_ALWAYS, true, true},
      {"Except When Iconic, Esc", 0x202, Escape, TICKS_ALWAYS, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PREFERENCES stored = Saved();
    stored.usMinorTickPref = TICKS_ALWAYS;
    auto r = RunTavro({.preferences = Bytes(stored)},
                      {
                          [](Desk& d) {
                            EXPECT_TRUE(MinorTicksDrawn(d)) << "before";
                            OpenTicks(d);
                          },
                          [&](Desk& d) {
                            EXPECT_TRUE(Checked(0x201));
                            ClickItem(d, c.idClicked);
                          },
                          [&](Desk& d) {
                            EXPECT_TRUE(Checked(c.idClicked));
                            EXPECT_FALSE(Checked(0x201));
                            EXPECT_TRUE(Checked(0x101)) << "the other group keeps its button";
                            c.close(d);
                          },
                          [&](Desk& d) {
                            ExpectNoDialog(d);
                            EXPECT_EQ(prefs.usMajorTickPref, TICKS_ALWAYS);
                            EXPECT_EQ(prefs.usMinorTickPref, c.usMinor);
                            EXPECT_EQ(MinorTicksDrawn(d), c.fRestored) << "restored";
                            Minimize(d);
                          },
                          [&](Desk& d) {
                            ASSERT_TRUE(d.framePos().fs & SWP_MINIMIZE);
                            EXPECT_EQ(MinorTicksDrawn(d), c.fMinimized) << "minimized";
                          },
                      });
    EXPECT_EQ(r.crash, "");
  }
}

// --- the about box ---

// The icon lies at (8, 40) dialog units and reaches up into the name's
// line; its top edge shows whole.
TEST(AboutBox, ShowsItsIconWhole) {
  auto r = RunTavro({.preferences = Bytes(Saved())}, {
                                                         OpenAbout,
                                                         [](Desk& d) {
                                                           ExpectDialog(d, 0);
                                                           POINTL ptl{8, 40};
                                                           WinMapDlgPoints(Dialog(), &ptl, 1, TRUE);
                                                           ptl = {ptl.x + 16, ptl.y + 30};
                                                           WinMapWindowPoints(Dialog(), HWND_DESKTOP, &ptl, 1);
                                                           EXPECT_EQ(d.pel({ptl.x, ptl.y}), 0x000000u) << "the icon's top edge";
                                                         },
                                                     });
  EXPECT_EQ(r.crash, "");
}

// --- every dialog over the running clock ---

// The client's pels on the desktop outside the open dialog, row by row.
std::vector<std::uint32_t> ClockPelsBesideTheDialog(Desk& d) {
  RECTL rcl;
  WinQueryWindowRect(Dialog(), &rcl);
  POINTL corners[2] = {{rcl.xLeft, rcl.yBottom}, {rcl.xRight, rcl.yTop}};
  WinMapWindowPoints(Dialog(), HWND_DESKTOP, corners, 2);
  Rect client = d.clientRect();
  std::vector<std::uint32_t> pels;
  for (int y = client.yBottom; y < client.yTop; ++y)
    for (int x = client.xLeft; x < client.xRight; ++x) {
      bool fUnder = x >= corners[0].x && x < corners[1].x && y >= corners[0].y && y < corners[1].y;
      pels.push_back(fUnder ? 0 : d.pel({x, y}));
    }
  return pels;
}

// Opened from the Settings menu, each dialog runs modally while the clock
// ticks on beneath it: the second hand moves on the part of the face the
// dialog leaves uncovered. Enter, Esc and each of its buttons close it, and
// the clock takes input and ticks again. The three owned dialogs disable
// the frame while they run; the Date/Time dialog belongs to the desktop (and
// Enter there would set the clock: not here). After Date/Time the
// remembered minute cannot match, so the next tick redraws the whole face.
TEST(EveryDialog, TheClockTicksUnderneathUntilItsButtonsEnterOrEscCloseIt) {
  const Step click[] = {[](Desk& d) { ClickItem(d, kOk); }, [](Desk& d) { ClickItem(d, kCancel); }};
  const Step openDateTime = [](Desk& d) { d.key('s', device::kAlt), d.key('d'); };
  const struct {
    const char* what;
    Step open;
    USHORT idDlg;
    Step close;
    bool ownedByTheClock = true;
    int minuteNudge = 0;
  } cases[] = {
      {"colours, Enter", OpenColors, IDD_COLORS, Enter},
      {"colours, Esc", OpenColors, IDD_COLORS, Escape},
      {"colours, OK", OpenColors, IDD_COLORS, click[0]},
      {"colours, Cancel", OpenColors, IDD_COLORS, click[1]},
      {"tick marks, Enter", OpenTicks, IDD_TICKS, Enter},
      {"tick marks, Esc", OpenTicks, IDD_TICKS, Escape},
      {"tick marks, OK", OpenTicks, IDD_TICKS, click[0]},
      {"tick marks, Cancel", OpenTicks, IDD_TICKS, click[1]},
      {"about, Enter", OpenAbout, 0, Enter},
      {"about, Esc", OpenAbout, 0, Escape},
      {"about, Ok", OpenAbout, 0, click[0]},
      {"date and time, Esc", openDateTime, 0, Escape, false, 2},
      {"date and time, Cancel", openDateTime, 0, click[1], false, 2},
  };
  static std::vector<std::uint32_t> before;
  static UCHAR seconds, minutes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = RunTavro({.preferences = Bytes(Saved())},
                      {
                          c.open,
                          [&](Desk& d) {
                            ExpectDialog(d, c.idDlg);
                            EXPECT_EQ(WinIsWindowEnabled(d.frame()), !c.ownedByTheClock) << "modal to the clock";
                            before = ClockPelsBesideTheDialog(d);
                            seconds = dtLast.seconds;
                            d.advance(1000);
                          },
                          [&](Desk& d) {
                            ExpectDialog(d, c.idDlg);
                            EXPECT_EQ(dtLast.seconds, static_cast<UCHAR>(seconds + 1)) << "a tick under the dialog";
                            auto after = ClockPelsBesideTheDialog(d);
                            ASSERT_EQ(after.size(), before.size());
                            int changed = 0;
                            for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
                            EXPECT_GT(changed, 20) << "the second hand moved beside the dialog";
                            minutes = dtLast.minutes;
                            c.close(d);
                          },
                          [&](Desk& d) {
                            ExpectNoDialog(d);
                            EXPECT_TRUE(WinIsWindowEnabled(d.frame()));
                            EXPECT_EQ(dtLast.minutes, static_cast<UCHAR>(minutes + c.minuteNudge));
                            ExpectColors(kDefaultColors);
                            seconds = dtLast.seconds;
                            d.advance(1000);
                          },
                          [](Desk&) { EXPECT_EQ(dtLast.seconds, static_cast<UCHAR>(seconds + 1)) << "ticking on"; },
                      });
    EXPECT_EQ(r.crash, "");
  }
}

// What the desktop hears of each dialog while it runs: it carries the
// clock's own icon at the taskbar's sizes, belongs to the clock's window
// and holds it (modal); once closed, nothing is left modal.
TEST(EveryDialog, CarriesTheClocksIconAndSaysItIsModalForTheClock) {
  const std::vector<Size> kIconSizes = {{64, 64}, {48, 48}, {32, 32}, {24, 24}, {16, 16}};
  auto state = [](Desk& d, HWND hwnd) { return d.device().state(win::NativeOf(hwnd)); };
  const struct {
    Step open;
    USHORT idDlg;
  } cases[] = {{OpenColors, IDD_COLORS}, {OpenTicks, IDD_TICKS}, {OpenAbout, 0}};  // the about box has no id
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idDlg);
    static HWND dialog;
    auto r = RunTavro({.preferences = Bytes(Saved())},
                      {
                          [&](Desk& d) {
                            ASSERT_NE(state(d, d.frame()), nullptr);
                            EXPECT_EQ(state(d, d.frame())->iconSizes, kIconSizes) << "the clock's own";
                            c.open(d);
                          },
                          [&](Desk& d) {
                            ExpectDialog(d, c.idDlg);
                            dialog = Dialog();
                            const auto* s = state(d, dialog);
                            ASSERT_NE(s, nullptr);
                            EXPECT_EQ(s->iconSizes, kIconSizes);
                            EXPECT_TRUE(s->modal);
                            EXPECT_EQ(s->owner, win::NativeOf(d.frame()));
                            Escape(d);
                          },
                          [&](Desk& d) {
                            ExpectNoDialog(d);
                            for (auto id : d.device().windows()) EXPECT_FALSE(d.device().state(id)->modal);
                          },
                      });
    EXPECT_EQ(r.crash, "");
  }
}

}  // namespace
}  // namespace tavro
