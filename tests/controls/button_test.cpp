// Buttons as their owner sees them: the notifications a pointer, the space
// bar and BM_CLICK give, as message tables; the check moving through a
// radio group; what each button tells the dialog manager.
#include "controls/control_fixture.h"

namespace tavro::controltest {
namespace {

using device::Key;

// Pointer and key input, and the WM_COMMAND and WM_HELP it leads to, are posted, so the tests call
// drain() before they look at the result. WM_CONTROL is sent, so it is in the log as soon as the
// WinSendMsg that caused it returns.
class Buttons : public ControlTest {};

// The second parameter of WM_COMMAND and WM_HELP: the source in the low word, and in the high word
// whether the pointer caused it. A click by the space bar carries FALSE there.
constexpr ULONG CommandParams(bool byPointer) { return MAKEULONG(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE); }

TEST_F(Buttons, APushButtonActsOnlyWhenLetGoOverIt) {
  struct Case {
    const char* what;
    ULONG style;
    std::vector<Point> path;  // pointer moves between press and release, relative to the button
    Point release;
    std::vector<Expect> expected;
  };
  const Case cases[] = {
      {"release inside", 0, {}, {20, 10}, {{WM_COMMAND, kPosted | kParams, 7, CommandParams(true)}}},
      {"drag out, release outside", 0, {{90, 10}, {120, 40}}, {120, 40}, {}},
      {"drag out and back", 0, {{120, 40}, {30, 12}}, {30, 12}, {{WM_COMMAND, kPosted | kParams, 7, CommandParams(true)}}},
      {"help button", BS_HELP, {}, {20, 10}, {{WM_HELP, kPosted | kParams, 7, CommandParams(true)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND button = control(WC_BUTTON, "~Set", BS_PUSHBUTTON | c.style, 10, 10, 80, 26, 7);
    drain();
    // Whatever creating the button told the owner is dropped here, so the final match sees what
    // the press and release caused.
    log().clear();
    dev().pressButton(1, at(button, 20, 10));
    drain();
    EXPECT_TRUE(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID)) << "pressed while held over it";
    for (Point p : c.path) {
      dev().movePointer(at(button, p.x, p.y));
      drain();
      // The button is 80 by 26 with its origin at the lower left. No path point is negative, so
      // the upper bounds are enough: (90, 10) is out by its x, and (30, 12) is in.
      bool over = p.x < 80 && p.y < 26;
      EXPECT_EQ(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID) != 0, over) << p.x << "," << p.y;
    }
    dev().releaseButton(1, at(button, c.release.x, c.release.y));
    drain();
    EXPECT_FALSE(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID));
    // WM_CONTROL is in the filter too, so the empty list for a release outside means no
    // notification of these three kinds at all.
    EXPECT_TRUE(Matches(told({WM_COMMAND, WM_HELP, WM_CONTROL}), c.expected));
    // The next case puts a button with the same id in the same place, so this one has to go first.
    WinDestroyWindow(button);
  }
}

TEST_F(Buttons, APressTakesTheFocusUnlessTheButtonSaysNot) {
  HWND plain = control(WC_BUTTON, "OK", BS_PUSHBUTTON, 10, 10, 80, 26, 1);
  HWND help = control(WC_BUTTON, "Help", BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, 100, 10, 80, 26, 8);
  WinSetFocus(HWND_DESKTOP, plain);
  drain();
  dev().click(1, at(help, 10, 10));
  drain();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), plain);
  // The focus goes to the owner first. Without this the plain button would still hold it, and the
  // last check would pass even if the click did nothing.
  WinSetFocus(HWND_DESKTOP, owner);
  dev().click(1, at(plain, 10, 10));
  drain();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), plain);
}

TEST_F(Buttons, TheSpaceBarPressesAndReleasesAndOtherKeysGoToTheOwner) {
  HWND button = control(WC_BUTTON, "OK", BS_PUSHBUTTON, 10, 10, 80, 26, 1);
  WinSetFocus(HWND_DESKTOP, button);
  drain();
  log().clear();
  dev().keyDown(Key::Space, ' ');
  drain();
  EXPECT_TRUE(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID));
  EXPECT_TRUE(told({WM_COMMAND}).empty()) << "nothing before the key goes up";
  dev().keyUp(Key::Space, ' ');
  drain();
  EXPECT_FALSE(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID));
  // WM_CHAR is in the filter to show that the button keeps the space bar for itself: the owner
  // gets the command and no character.
  EXPECT_TRUE(Matches(told({WM_COMMAND, WM_CHAR}), {{WM_COMMAND, kPosted | kParams, 1, CommandParams(false)}}));

  log().clear();
  dev().typeKey(Key::Character, 'x');
  dev().typeKey(Key::Enter);
  drain();
  auto chars = told({WM_CHAR});
  // The order is x down, x up, Enter down, Enter up, so index 2 is the first message for Enter.
  // The character is in the low byte of the second parameter, and the virtual key is in its high
  // word.
  ASSERT_EQ(chars.size(), 4u) << "each key down and up, handed on";
  EXPECT_TRUE(chars[0].sent);
  EXPECT_EQ(chars[0].mp2 & 0xFF, static_cast<ULONG>('x'));
  EXPECT_EQ(chars[2].mp2 >> 16, static_cast<ULONG>(VK_NEWLINE));
  EXPECT_TRUE(told({WM_COMMAND}).empty());
}

TEST_F(Buttons, TheSpaceBarLetGoAfterTheFocusMovedClicksNothing) {
  HWND a = control(WC_BUTTON, "A", BS_PUSHBUTTON, 10, 10, 80, 26, 1);
  HWND b = control(WC_BUTTON, "B", BS_PUSHBUTTON, 100, 10, 80, 26, 2);
  WinSetFocus(HWND_DESKTOP, a);
  dev().keyDown(Key::Space, ' ');
  drain();
  // The key goes down in one button and up in the other. Losing the focus must end the first one's
  // pressed look without a click, and the second must not click for a press it never saw.
  WinSetFocus(HWND_DESKTOP, b);
  dev().keyUp(Key::Space, ' ');
  drain();
  EXPECT_FALSE(WinSendMsg(a, BM_QUERYHILITE, MPVOID, MPVOID));
  EXPECT_TRUE(told({WM_COMMAND}).empty());
}

TEST_F(Buttons, BmClickOnAnAutoRadioButtonMovesTheCheckWithinItsGroupOnly) {
  // WS_GROUP starts a group that runs to the next control with that style. The first three buttons
  // form one group and the last starts another, in the order of their creation, since the fixture
  // puts each new control at the bottom.
  HWND first = control(WC_BUTTON, "Always", BS_AUTORADIOBUTTON | WS_GROUP, 10, 150, 150, 20, 0x101);
  HWND second = control(WC_BUTTON, "Except When Iconic", BS_AUTORADIOBUTTON, 10, 130, 150, 20, 0x102);
  HWND third = control(WC_BUTTON, "Never", BS_AUTORADIOBUTTON, 10, 110, 150, 20, 0x104);
  HWND other = control(WC_BUTTON, "Always", BS_AUTORADIOBUTTON | WS_GROUP, 10, 60, 150, 20, 0x201);
  WinSendMsg(first, BM_SETCHECK, MPFROMSHORT(TRUE), MPVOID);
  WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(TRUE), MPVOID);
  log().clear();
  EXPECT_TRUE(WinSendMsg(third, BM_CLICK, MPFROMSHORT(TRUE), MPVOID));
  // One notification, from the button that was clicked: the button that loses its check tells the
  // owner nothing.
  EXPECT_TRUE(Matches(told({WM_CONTROL, WM_COMMAND}),
                      {{WM_CONTROL, kSent | kParams, MAKEULONG(0x104, BN_CLICKED), third}}));
  struct {
    HWND hwnd;
    bool checked;
  } const expected[] = {{first, false}, {second, false}, {third, true}, {other, true}};
  for (auto e : expected) EXPECT_EQ(WinSendMsg(e.hwnd, BM_QUERYCHECK, MPVOID, MPVOID) != 0, e.checked);

  // By the pointer the same, and the owner sees the check already moved.
  bool checkedWhenTold = false;
  // The handler asks for the check while the button is still waiting for the sent message to
  // return, which proves the order: first the check moves, then the owner hears. Leaving handled
  // false lets the message take its usual course.
  handle(owner, [&](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = false;
    if (msg == WM_CONTROL) checkedWhenTold = WinSendMsg(second, BM_QUERYCHECK, MPVOID, MPVOID) != 0;
    return 0;
  });
  dev().click(1, at(second, 5, 10));
  drain();
  EXPECT_TRUE(checkedWhenTold);
  EXPECT_FALSE(WinSendMsg(third, BM_QUERYCHECK, MPVOID, MPVOID));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), second);
}

TEST_F(Buttons, AUserButtonHasItsOwnerDrawItAtEveryPaintAndStateChange) {
  struct Painted {
    HWND hwnd;
    bool hasPs;
    USHORT state, old;
    bool checked;
  };
  std::vector<Painted> painted;
  HWND swatch = 0;
  // The handler is in place before the button is created, so that it also catches the first paint.
  // It copies the fields it needs out of the USERBUTTON instead of keeping the pointer.
  handle(owner, [&](HWND, USHORT msg, MPARAM mp1, MPARAM mp2, bool& handled) -> MRESULT {
    handled = false;
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_PAINT) {
      auto* ub = static_cast<PUSERBUTTON>(PVOIDFROMMP(mp2));
      painted.push_back({ub->hwnd, ub->hps != 0, ub->fsState, ub->fsStateOld,
                         WinSendMsg(ub->hwnd, BM_QUERYCHECK, MPVOID, MPVOID) != 0});
      RECTL r;
      WinQueryWindowRect(ub->hwnd, &r);
      // Filling the whole rectangle lets the test read one pel near the middle and know that the
      // owner's drawing reached the screen.
      WinFillRect(ub->hps, &r, CLR_RED);
    }
    return 0;
  });
  swatch = control(WC_BUTTON, "Red", BS_USERBUTTON | WS_GROUP, 20, 20, 30, 20, 10);
  drain();
  ASSERT_EQ(painted.size(), 1u) << "its first paint";
  EXPECT_EQ(painted[0].hwnd, swatch);
  EXPECT_TRUE(painted[0].hasPs);
  EXPECT_EQ(pel(swatch, 15, 10), 0xFF0000u);

  painted.clear();
  log().clear();
  WinSendMsg(swatch, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
  // Down and up, as a pointer would press it, then the click.
  std::vector<ULONG> codes;
  for (const auto& s : told({WM_CONTROL})) codes.push_back(s.mp1);
  // The low word is the button's id and the high word the notification code. Both paints come
  // before BN_CLICKED, so the owner hears of the click when the button is already drawn as
  // released.
  EXPECT_EQ(codes, (std::vector<ULONG>{MAKEULONG(10, BN_PAINT), MAKEULONG(10, BN_PAINT), MAKEULONG(10, BN_CLICKED)}));
  EXPECT_EQ(told({WM_CONTROL}).back().mp2, swatch);
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].state, BDS_HILITED);
  EXPECT_EQ(painted[0].old, 0);
  EXPECT_EQ(painted[1].state, 0);
  EXPECT_EQ(painted[1].old, BDS_HILITED);

  painted.clear();
  // The check is not part of the state words, so the owner has to ask for it with BM_QUERYCHECK.
  // It must be stored before the paint is sent, or the owner would draw the old one.
  WinSendMsg(swatch, BM_SETCHECK, MPFROMSHORT(TRUE), MPVOID);
  ASSERT_EQ(painted.size(), 1u) << "a new check is a change the owner shows";
  EXPECT_TRUE(painted[0].checked);
  painted.clear();
  WinEnableWindow(swatch, FALSE);
  drain();
  ASSERT_FALSE(painted.empty());
  // Just the first paint after disabling is looked at, since that one carries the change from
  // state 0; later paints are allowed.
  EXPECT_EQ(painted[0].state, BDS_DISABLED);
  EXPECT_EQ(painted[0].old, 0);
}

TEST_F(Buttons, EachKindTellsTheDialogManagerWhatItIsAndMatchesItsMnemonic) {
  struct Case {
    ULONG style;
    const char* text;
    USHORT code;
    USHORT matches, misses;  // WM_CHAR character words
  };
  // A match of 0 means that the label has no mnemonic: "Red" has no tilde, and the doubled one in
  // "A~~B" is a literal tilde. In the last case the word holds the UTF-8 bytes C3 84 with the
  // first in the low byte; that is the capital, while the label marks the small letter, so case is
  // ignored beyond ASCII too.
  const Case cases[] = {
      {BS_PUSHBUTTON, "~Set", DLGC_BUTTON | DLGC_PUSHBUTTON, 's', 'e'},
      {BS_PUSHBUTTON | BS_DEFAULT, "O~K", DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT, 'K', 'O'},
      {BS_AUTORADIOBUTTON, "~Face", DLGC_BUTTON | DLGC_RADIOBUTTON, 'F', 'a'},
      {BS_USERBUTTON, "Red", DLGC_BUTTON, 0, 'r'},
      {BS_PUSHBUTTON, "A~~B", DLGC_BUTTON | DLGC_PUSHBUTTON, 0, 'b'},
      {BS_PUSHBUTTON, "\xC3\x84~\xC3\xA4t", DLGC_BUTTON | DLGC_PUSHBUTTON, 0x84C3, 't'},  // a-umlaut, both cases
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HWND b = control(WC_BUTTON, c.text, c.style, 10, 10, 80, 26, 3);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, WM_QUERYDLGCODE, MPVOID, MPVOID)), c.code);
    if (c.matches) {
      EXPECT_TRUE(WinSendMsg(b, WM_MATCHMNEMONIC, MPFROMSHORT(c.matches), MPVOID));
    }
    EXPECT_FALSE(WinSendMsg(b, WM_MATCHMNEMONIC, MPFROMSHORT(c.misses), MPVOID));
    WinDestroyWindow(b);
  }
}

TEST_F(Buttons, TheDefaultEmphasisMovesWithBmSetDefault) {
  HWND set = control(WC_BUTTON, "Set", BS_PUSHBUTTON | BS_DEFAULT, 10, 10, 80, 26, 1);
  HWND cancel = control(WC_BUTTON, "Cancel", BS_PUSHBUTTON, 100, 10, 80, 26, 2);
  drain();
  // The default button's outline is two pels thick.
  EXPECT_EQ(pel(set, 1, 13), 0x000000u);
  EXPECT_NE(pel(cancel, 1, 13), 0x000000u);
  WinSendMsg(set, BM_SETDEFAULT, MPFROMSHORT(FALSE), MPVOID);
  WinSendMsg(cancel, BM_SETDEFAULT, MPFROMSHORT(TRUE), MPVOID);
  drain();
  EXPECT_NE(pel(set, 1, 13), 0x000000u);
  EXPECT_EQ(pel(cancel, 1, 13), 0x000000u);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(cancel, WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_DEFAULT, DLGC_DEFAULT);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(set, WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_DEFAULT, 0);
}

TEST_F(Buttons, ADisabledButtonIgnoresBmClick) {
  HWND button = control(WC_BUTTON, "OK", BS_PUSHBUTTON | WS_DISABLED, 10, 10, 80, 26, 1);
  EXPECT_FALSE(WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), MPVOID));
  // WM_COMMAND would be posted, so the queue is emptied before the log is checked; an empty log
  // without this would prove little.
  drain();
  EXPECT_TRUE(told({WM_COMMAND}).empty());
}

// A label too long for its button is cut at the button's edge: every pel
// to its right is as the owner drew it, while the button shows some text.
// A radio button's mark grows with its label on a finer screen: as tall
// as the label's capitals, and at 192 dpi well over half as large again
// as at 96.
TEST_F(Buttons, ARadioButtonsMarkFollowsTheScreensResolutionLikeItsLabel) {
  auto dark = [&](HWND b, int x, int y) { return (pel(b, x, y) & 0xFF) < 0x80; };
  struct Measure {
    int mark = 0, label = 0;  // the mark's width, the label's inked height
  };
  auto measure = [&](int dpi) {
    // Resolution is set in pels per metre, rounded to the nearest: 96 dpi becomes 3780 and 192 dpi
    // becomes 7559. It is set before the button is created, so the button is made and painted at
    // that resolution.
    int pelsPerMetre = static_cast<int>(dpi / 0.0254 + 0.5);
    dev().setResolution(pelsPerMetre, pelsPerMetre);
    HWND b = control(WC_BUTTON, "FACE", BS_AUTORADIOBUTTON, 10, 10, 300, 80, 7);
    drain();
    Measure m;
    // The scan goes from left to right: blank columns, the mark, the gap, then the label. It
    // relies on every column of the mark having some ink and on a blank column between mark and
    // label.
    int x = 0;
    auto columnInked = [&](int col) {
      for (int y = 0; y < 80; ++y)
        if (dark(b, col, y)) return true;
      return false;
    };
    while (x < 300 && !columnInked(x)) ++x;
    int first = x;
    while (x < 300 && columnInked(x)) ++x;
    m.mark = x - first;
    while (x < 300 && !columnInked(x)) ++x;  // the gap, then the label
    // The bounds start crossed, below and above any real row, so the first dark pel sets both.
    int low = 80, high = -1;
    for (int col = x; col < 300; ++col)
      for (int y = 0; y < 80; ++y)
        if (dark(b, col, y)) low = std::min(low, y), high = std::max(high, y);
    m.label = high - low + 1;
    WinDestroyWindow(b);
    drain();
    return m;
  };
  Measure at96 = measure(96), at192 = measure(192);
  EXPECT_GE(at96.mark, at96.label);
  EXPECT_GE(at192.mark, at192.label);
  // In whole numbers this asks for at least 1.6 times the width: a mark 10 pels wide at 96 dpi
  // must be 16 or more at 192.
  EXPECT_GE(at192.mark * 5, at96.mark * 8)
      << at96.mark << " pels beside " << at96.label << " at 96 dpi, " << at192.mark << " beside " << at192.label
      << " at 192";
}

TEST_F(Buttons, ALabelTooLongForItsButtonStopsAtTheButtonsEdge) {
  const ULONG kinds[] = {BS_PUSHBUTTON, BS_AUTORADIOBUTTON};
  for (ULONG kind : kinds) {
    SCOPED_TRACE(kind);
    std::vector<std::uint32_t> beyond;
    // These pels are read before the button exists. It will cover x from 10 to 69 in the owner, so
    // 70 is the first column beyond it, and y = 50 is a row at half its height.
    for (int x = 70; x < 130; ++x) beyond.push_back(dev().desktopPel({kOrigin.x + x, kOrigin.y + 50}));
    HWND b = control(WC_BUTTON, "A label far too long for a button this narrow", kind, 10, 40, 60, 20, 5);
    drain();
    int ink = 0;
    for (int x = 0; x < 60; ++x)
      for (int y = 0; y < 20; ++y) ink += (pel(b, x, y) & 0xFF) < 0x80;
    EXPECT_GT(ink, 0);
    // pel() counts from the button's corner at (10, 40), so x - 10 and row 10 are the same desktop
    // pels as those saved above.
    for (int x = 70; x < 130; ++x) EXPECT_EQ(pel(b, x - 10, 10), beyond[x - 70]) << x;
    WinDestroyWindow(b);
    drain();
  }
}

}  // namespace
}  // namespace tavro::controltest
