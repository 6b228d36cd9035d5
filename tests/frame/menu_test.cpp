// The menu bar and its pulldowns, by pointer and by keyboard alone: what
// opens where, what is highlighted, what is chosen, and what never is
// (disabled items and separators); attribute changes shown at once.
#include <algorithm>

#include "menu_fixture.h"
#include "platform/win/menu/menu_pulldown.h"
#include "platform/win/menu/system_menu.h"

namespace tavro::frametest {
namespace {

using device::Key;
using Commands = std::vector<std::pair<USHORT, USHORT>>;

// An open pulldown is a native window of its own, so its pels are read from the device by its id;
// the fixture's pel() reads the frame's window only.
class Menus : public MenuTest {
 protected:
  // The pels of the open pulldown, rows top first.
  std::vector<std::uint32_t> pulldownPels() {
    device::NativeId id = pulldown();
    Rect r = pulldownRect();
    std::vector<std::uint32_t> pels;
    for (int y = r.height() - 1; y >= 0; --y)
      for (int x = 0; x < r.width(); ++x) pels.push_back(dev().pel(id, {x, y}));
    return pels;
  }
  // The colour most of an item's row shows (the highlight inverts it).
  std::uint32_t rowColour(int bar, int item) {
    Point p = pulldownItem(bar, item);
    Rect r = pulldownRect();
    // One pel, four in from the right edge at the item's middle height. The item's point is on the
    // desktop, so the pulldown's bottom is taken off: a middle at 270 over a bottom at 200 reads
    // row 70.
    return dev().pel(pulldown(), {r.width() - 4, p.y - r.yBottom});
  }
  void pressKeysOnly(std::initializer_list<Stroke> strokes) { keys(strokes); }
};

TEST_F(Menus, APressOpensThePulldownBelowItsItemAndAReleaseOverAnItemChoosesIt) {
  Point file = barItem(kFile);
  // Only the press, so that the pulldown and the capture can be looked at while the button is
  // still down.
  feed({[&](device::HeadlessDevice& d) { d.pressButton(1, file); }});
  ASSERT_NE(pulldown(), 0u) << "the pulldown opens on the press";
  Rect r = pulldownRect();
  Rect item = barItemRect(kFile);
  // The bar item's rectangle is in menu coordinates and the pulldown's on the desktop, so the
  // shared corner is mapped before the two are compared.
  POINTL left{item.xLeft, item.yBottom};
  WinMapWindowPoints(menu, HWND_DESKTOP, &left, 1);
  EXPECT_EQ(r.xLeft, left.x) << "under its bar item";
  EXPECT_EQ(r.yTop, left.y);
  EXPECT_FALSE(dev().state(pulldown())->inTaskbar);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), menu) << "the menus hold the pointer";
  EXPECT_TRUE(commands().empty());

  // Dragged down over Exit and let go there.
  Point exit = pulldownItem(kFile, 3);
  // y grows upward, so this point lies above Exit and the pointer comes down onto it with the
  // button held.
  dev().movePointer({exit.x, exit.y + 30});
  dev().movePointer(exit);
  dev().releaseButton(1, exit);
  drain();
  EXPECT_EQ(commands(), (Commands{{WM_COMMAND, kExit}}));
  EXPECT_EQ(pulldown(), 0u) << "closed once chosen";
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client) << "the keyboard goes back";
  auto seen = log().of(client);
  auto it = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.msg == WM_COMMAND; });
  // The low word names the source of the command, the high word says that the pointer was used.
  EXPECT_EQ(it->mp2, MAKEULONG(CMDSRC_MENU, TRUE));
}

TEST_F(Menus, AClickLeavesThePulldownOpenForAClickOnAnItem) {
  click(barItem(kEdit));
  ASSERT_NE(pulldown(), 0u);
  // Without the pause the next click could pair with this one as a double click.
  pause();
  click(pulldownItem(kEdit, 1));
  EXPECT_EQ(commands(), (Commands{{WM_COMMAND, kRedo}}));
  EXPECT_EQ(pulldown(), 0u);
  pause();

  // A bar item without a pulldown is chosen itself.
  click(barItem(kHelpItem));
  EXPECT_EQ(pulldown(), 0u);
  EXPECT_EQ(commands(), (Commands{{WM_COMMAND, kRedo}, {WM_COMMAND, kHelp}}));
}

TEST_F(Menus, ADisabledItemAndASeparatorCannotBeChosenByPointer) {
  click(barItem(kFile));
  ASSERT_NE(pulldown(), 0u);
  // Taken before the pointer is over an item of the pulldown, as the picture without a highlight;
  // any highlight drawn later would make the comparison fail.
  std::vector<std::uint32_t> before = pulldownPels();
  for (int item : {1, 2}) {  // Save (disabled) and the separator
    SCOPED_TRACE(item);
    pause();
    dev().movePointer(pulldownItem(kFile, item));
    drain();
    EXPECT_EQ(pulldownPels(), before) << "not highlighted";
    click(pulldownItem(kFile, item));
    EXPECT_TRUE(commands().empty());
    EXPECT_NE(pulldown(), 0u) << "the pulldown stays open";
  }
  // A press outside the menus closes them and chooses nothing.
  pause();
  // at() adds the frame's corner at 100,100, so this is the desktop point 250,150, inside the
  // frame but away from its menus.
  click(at(150, 50));
  EXPECT_EQ(pulldown(), 0u);
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

TEST_F(Menus, MovingOverTheBarWithAPulldownOpenOpensTheOther) {
  click(barItem(kFile));
  dev().movePointer(barItem(kEdit));
  drain();
  Rect r = pulldownRect();
  Point edit = barItem(kEdit);
  EXPECT_LE(r.xLeft, edit.x);
  EXPECT_GT(r.xRight, edit.x) << "the Edit pulldown";
  // Counts native windows: if the File pulldown had stayed open beside the Edit one, there would
  // be three.
  EXPECT_EQ(dev().windows().size(), 2u) << "one frame and one pulldown";
  // A press on the open item closes it.
  pause();
  click(barItem(kEdit));
  EXPECT_EQ(pulldown(), 0u);
}

TEST_F(Menus, TheKeyboardAloneReachesEveryChoosableItemAndNoOther) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    // Empty when the strokes must choose nothing.
    Commands chosen;
  } cases[] = {
      {"F10 selects the bar, Down opens at the first item", {{Key::F10}, {Key::Down}, {Key::Enter}}, {{WM_COMMAND, kOpen}}},
      {"Down skips the disabled item and the separator",
       {{Key::F10}, {Key::Down}, {Key::Down}, {Key::Enter}}, {{WM_COMMAND, kExit}}},
      {"Up wraps round to the last item", {{Key::F10}, {Key::Down}, {Key::Up}, {Key::Enter}}, {{WM_COMMAND, kChecked}}},
      {"Alt with a bar mnemonic opens it, an item's mnemonic chooses",
       {{Key::Character, 'e', device::kAlt}, {Key::Character, 'r'}}, {{WM_COMMAND, kRedo}}},
      {"mnemonics in either case", {{Key::Character, 'E', device::kAlt | device::kShift}, {Key::Character, 'U'}},
       {{WM_COMMAND, kUndo}}},
      {"the mnemonic of a disabled item does nothing",
       {{Key::Character, 'f', device::kAlt}, {Key::Character, 's'}, {Key::Escape}, {Key::Escape}}, {}},
      {"Right moves to the next pulldown", {{Key::Character, 'f', device::kAlt}, {Key::Right}, {Key::Enter}},
       {{WM_COMMAND, kUndo}}},
      {"Left from the first bar item goes to the system menu and round to the last",
       {{Key::F10}, {Key::Left}, {Key::Left}, {Key::Enter}}, {{WM_COMMAND, kHelp}}},
      {"Enter on the bar opens the pulldown", {{Key::F10}, {Key::Right}, {Key::Enter}, {Key::Enter}},
       {{WM_COMMAND, kUndo}}},
      {"Esc closes the pulldown and then the bar", {{Key::F10}, {Key::Down}, {Key::Escape}, {Key::Escape}, {Key::Enter}}, {}},
      {"Alt alone selects the bar and leaves it again", {{Key::Alt}, {Key::Alt}, {Key::Enter}}, {}},
      {"F10 leaves the menus", {{Key::F10}, {Key::Down}, {Key::F10}, {Key::Enter}}, {}},
  };
  // The cases share one frame without resetting it, so each must leave the menus closed and the
  // focus on the client, as the last three checks demand. An Enter after the menus were left shows
  // that they no longer take keys. For a trace, take F10, Down, Down, Enter: the first Down opens
  // File at item 0, the second passes items 1 (disabled) and 2 (separator) to item 3, and Enter
  // sends kExit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // commands() reads the whole log, so what an earlier case chose has to go first.
    log().clear();
    std::vector<Action> actions;
    for (const Stroke& s : c.strokes) {
      // A lone Alt is sent as a press that carries the Alt modifier and a release that no longer
      // does, both in one action so that nothing comes between them.
      if (s.key == Key::Alt)  // Alt pressed and let go alone
        actions.push_back([](device::HeadlessDevice& d) {
          d.keyDown(Key::Alt, 0, device::kAlt);
          d.keyUp(Key::Alt, 0, 0);
        });
      else
        actions.push_back([s](device::HeadlessDevice& d) { d.typeKey(s.key, s.ch, s.mods); });
    }
    feed(std::move(actions));
    EXPECT_EQ(commands(), c.chosen);
    EXPECT_EQ(pulldown(), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
  }
}

TEST_F(Menus, TheSelectionIsShownInvertedInTheBarAndInThePulldown) {
  Rect bar = barItemRect(kFile);
  // A pel two in from the item's left edge at middle height, mapped to the frame because pel()
  // counts from the frame's corner. The same pel is read before, during and after the selection.
  POINTL inBar{bar.xLeft + 2, (bar.yBottom + bar.yTop) / 2};
  WinMapWindowPoints(menu, frame, &inBar, 1);
  EXPECT_EQ(pel(inBar.x, inBar.y), rgbOf(SYSCLR_MENU));
  keys({{Key::F10}});
  EXPECT_EQ(pel(inBar.x, inBar.y), rgbOf(SYSCLR_MENUTEXT)) << "the selected bar item is inverted";
  keys({{Key::Down}});
  EXPECT_EQ(rowColour(kFile, 0), rgbOf(SYSCLR_MENUTEXT)) << "Open highlighted";
  // Inverted means that the background takes the text colour, so a row that is not selected must
  // show plain SYSCLR_MENU at the same sample point.
  EXPECT_EQ(rowColour(kFile, 3), rgbOf(SYSCLR_MENU));
  keys({{Key::Down}});
  EXPECT_EQ(rowColour(kFile, 0), rgbOf(SYSCLR_MENU));
  EXPECT_EQ(rowColour(kFile, 3), rgbOf(SYSCLR_MENUTEXT)) << "Exit highlighted";
  // The two images are for looking at; no check reads them.
  dev().writePng(pulldown(), "menu_file.png");
  dump("menu_frame.png");
  // The first Esc closes the pulldown, the second leaves the bar.
  keys({{Key::Escape}, {Key::Escape}});
  EXPECT_EQ(pel(inBar.x, inBar.y), rgbOf(SYSCLR_MENU));
}

TEST_F(Menus, AttributeChangesShowAtOnceInTheOpenPulldownAndAfterTheMenuWasDetached) {
  keys({{Key::Character, 'f', device::kAlt}});
  ASSERT_NE(pulldown(), 0u);
  // The reference picture: Checked marked and Save greyed, opened by Alt+F. The last comparison
  // opens the menu by the same key, so the highlight stands on the same item in both pictures.
  std::vector<std::uint32_t> checked = pulldownPels();
  setAttr(kChecked, MIA_CHECKED, false);
  drain();
  std::vector<std::uint32_t> unchecked = pulldownPels();
  EXPECT_NE(unchecked, checked) << "the check mark went at once";
  setAttr(kSave, MIA_DISABLED, false);
  drain();
  EXPECT_NE(pulldownPels(), unchecked) << "Save no longer greyed";
  // Alt+F starts on Open. Down used to pass over Save to Exit; with MIA_DISABLED cleared it stops
  // on Save.
  keys({{Key::Down}, {Key::Enter}});
  EXPECT_EQ(commands(), (Commands{{WM_COMMAND, kSave}})) << "and now choosable";

  // Detached, the menu takes its changes; back, it shows them.
  WinSetParent(menu, HWND_OBJECT, FALSE);
  // Tells the frame that its menu control has come or gone, so that it arranges its controls anew;
  // the same message follows when the menu is put back.
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
  drain();
  keys({{Key::Character, 'f', device::kAlt}});
  EXPECT_EQ(pulldown(), 0u) << "no menu to open";
  // Both attributes go back to their first values while the menu has no frame, so once it is
  // attached again the picture must equal the reference.
  setAttr(kChecked, MIA_CHECKED, true);
  setAttr(kSave, MIA_DISABLED, true);
  WinSetParent(menu, frame, FALSE);
  WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
  drain();
  keys({{Key::Character, 'f', device::kAlt}});
  EXPECT_EQ(pulldownPels(), checked) << "checked and greyed again";
  // The log still holds the Save command chosen earlier in this test.
  log().clear();
  keys({{Key::Character, 's'}, {Key::Escape}, {Key::Escape}});
  EXPECT_TRUE(commands().empty());
}

// A finer screen draws the pulldown's outline and its check marks at its
// scale, as it does the text beside them: at 192 dpi twice as thick and
// twice as wide as at 96.
TEST_F(Menus, ThePulldownsOutlineAndCheckMarkFollowTheScreensResolution) {
  struct Case {
    int dpi, outline, checkWidth;
  };
  for (Case c : {Case{96, 1, 7}, Case{192, 2, 14}}) {
    SCOPED_TRACE(c.dpi);
    // The device takes pels per metre and an inch is 0.0254 m; adding 0.5 rounds to the nearest
    // whole number. 96 dpi gives 3780, 192 dpi gives 7559.
    int pelsPerMetre = static_cast<int>(c.dpi / 0.0254 + 0.5);
    dev().setResolution(pelsPerMetre, pelsPerMetre);
    click(barItem(kFile));
    device::NativeId id = pulldown();
    ASSERT_NE(id, 0u);
    Rect r = pulldownRect();
    // Only the low 24 bits, the colour, are compared; the top byte is ignored.
    auto black = [&](int x, int y) { return (dev().pel(id, {x, y}) & 0xFFFFFF) == 0; };
    HPS hps = WinGetPS(frame);
    win::PulldownLayout layout = win::LayoutPulldown(hps, win::QueryMenuModel(menu)->at(kFile)->submenu, 0);
    WinReleasePS(hps);
    // Layout coordinates serve directly as pels of the pulldown's window. Exit carries no check
    // mark, so the black run from x = 0 along its middle is the outline alone: at 192 dpi columns
    // 0 and 1 are black and column 2 is not, which gives 2.
    int outline = 0, exitRow = (layout.items[3].yBottom + layout.items[3].yTop) / 2;
    while (outline < r.width() && black(outline, exitRow)) ++outline;
    EXPECT_EQ(outline, c.outline) << "the left edge beside Exit";
    // The check mark: the black columns left of the Checked item's label.
    const Rect& row = layout.items[4];
    // Start values beyond either end, so the first black pel sets both. If none is found, the
    // width below comes out negative and the check fails.
    int left = r.width(), right = -1;
    // Searches 2 * 7 + 2 * 1 = 16 columns at 96 dpi and 2 * 14 + 2 * 2 = 32 at 192, so the
    // searched strip grows with the mark.
    for (int x = row.xLeft; x < row.xLeft + 2 * c.checkWidth + 2 * c.outline; ++x)
      for (int y = row.yBottom; y < row.yTop; ++y)
        if (black(x, y)) left = std::min(left, x), right = std::max(right, x);
    // Both columns belong to the mark, hence the + 1: from 5 to 11 is 7 wide.
    EXPECT_EQ(right - left + 1, c.checkWidth);
    // Closes the menus so that the next resolution opens, and lays out, a new pulldown.
    keys({{Key::Escape}, {Key::Escape}});
    EXPECT_EQ(pulldown(), 0u);
  }
}

TEST_F(Menus, PulldownsReachPastTheFrameAndStayOnTheScreen) {
  // A frame lower than its pulldown: the pulldown hangs below it.
  WinSetWindowPos(frame, 0, 100, 300, 300, 60, SWP_MOVE | SWP_SIZE);
  drain();
  keys({{Key::Character, 'f', device::kAlt}});
  Rect r = pulldownRect();
  EXPECT_LT(r.yBottom, 300) << "below the frame's bottom";
  // A point just inside the pulldown's lower-left corner, which lies outside the frame: the
  // pulldown is really there on the desktop and not cut off by the frame.
  EXPECT_EQ(dev().topmostAt({r.xLeft + 5, r.yBottom + 2}), pulldown());
  keys({{Key::Escape}, {Key::Escape}});

  // At the bottom of the screen it opens upward; at the right edge it
  // moves left.
  Size screen = dev().screenSize();
  // The frame stands on the bottom of the screen with only 80 of its 300 pels before the right
  // edge, so its pulldown has no room below and little to the right.
  WinSetWindowPos(frame, 0, static_cast<SHORT>(screen.cx - 80), 0, 300, 60, SWP_MOVE | SWP_SIZE);
  drain();
  keys({{Key::Character, 'f', device::kAlt}});
  r = pulldownRect();
  EXPECT_GE(r.yBottom, 0);
  POINTL top{0, 0};
  WinMapWindowPoints(menu, HWND_DESKTOP, &top, 1);
  RECTL bar;
  WinQueryWindowRect(menu, &bar);
  // A window's own rectangle starts at 0, so the mapped origin plus bar.yTop is the bar's upper
  // edge on the desktop, where the pulldown's bottom must meet it.
  EXPECT_EQ(r.yBottom, top.y + bar.yTop) << "above the bar item";
  EXPECT_LE(r.xRight, screen.cx);
}

TEST_F(Menus, ANarrowFrameBreaksItsBarOntoRowsAndTheClientGetsWhatRemains) {
  int cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  int b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  // Measured before the first resize; the widths in the table are derived from these one-row
  // positions.
  Rect file = barItemRect(kFile), edit = barItemRect(kEdit), help = barItemRect(kHelpItem);
  ASSERT_EQ(file.yBottom, help.yBottom) << "one row at the fixture's width";
  // Frame widths: the whole bar; File and Edit but not Help; File alone.
  struct Case {
    const char* what;
    int inner;     // the bar's width
    // Rows count from 0 at the top. A bar one pel narrower than Help's right edge must already
    // send Help to row 1.
    int rowOf[3];  // File, Edit, Help
  } cases[] = {
      {"all fit", help.xRight, {0, 0, 0}},
      {"Help wraps", help.xRight - 1, {0, 0, 1}},
      {"one a row", file.xRight + 1, {0, 1, 2}},
      {"narrower than any item", file.xLeft + 4, {0, 1, 2}},  // each cut at the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame is wider than its bar by a border on each side. SWP_SIZE alone leaves the position
    // as it is, so the zeros for x and y have no effect.
    WinSetWindowPos(frame, 0, 0, 0, static_cast<SHORT>(c.inner + 2 * b), 300, SWP_SIZE);
    drain();
    // Help is the last item, so its row is the last one: {0, 0, 1} makes two rows and a bar of 2 *
    // cyMenu.
    int rows = c.rowOf[2] + 1;
    Rect bar = rectOf(menu), clientRect = rectOf(client);
    EXPECT_EQ(bar.height(), rows * cyMenu);
    EXPECT_EQ(clientRect.yTop, bar.yBottom) << "the client starts below the last row";
    EXPECT_EQ(clientRect.yBottom, b);
    for (int item : {kFile, kEdit, kHelpItem}) {
      SCOPED_TRACE(item);
      Rect r = barItemRect(item);
      EXPECT_FALSE(r.empty());
      // Rows are counted down from the bar's top while y grows upward: in a bar of three rows, row
      // 2 has its top at 3 * cyMenu - 2 * cyMenu = cyMenu.
      EXPECT_EQ(r.yTop, bar.height() - c.rowOf[item] * cyMenu);
      // kFile is 0 and is tested first, so rowOf is never read at -1.
      bool startsRow = item == kFile || c.rowOf[item] != c.rowOf[item - 1];
      if (startsRow) {
        EXPECT_EQ(r.xLeft, file.xLeft) << "a row starts at the left";
      }
    }
  }
  // On a second row, an item is where the pointer finds it.
  WinSetWindowPos(frame, 0, 0, 0, static_cast<SHORT>(edit.xRight + 2 * b), 300, SWP_SIZE);
  drain();
  // The bar now ends at Edit's right edge. Unless Help has really gone to another row, the click
  // below would prove nothing about rows.
  ASSERT_NE(barItemRect(kHelpItem).yTop, barItemRect(kFile).yTop);
  click(barItem(kHelpItem));
  EXPECT_EQ(commands(), (Commands{{WM_COMMAND, kHelp}}));
}

TEST_F(Menus, ABarItemThatDoesNotFitOpensItsPulldownAtTheBarsEnd) {
  // Too narrow for two items and too low for a second row.
  WinSetWindowPos(frame, 0, 100, 300, 60, 48, SWP_MOVE | SWP_SIZE);
  drain();
  ASSERT_TRUE(barItemRect(kEdit).empty()) << "Edit lies below the bar's end";
  // F10 selects File, Right goes on to Edit although its rectangle is empty, and Down opens its
  // pulldown.
  keys({{Key::F10}, {Key::Right}, {Key::Down}});
  Rect r = pulldownRect();
  RECTL bar;
  WinQueryWindowRect(menu, &bar);
  POINTL end{bar.xRight, 0};
  WinMapWindowPoints(menu, HWND_DESKTOP, &end, 1);
  // xRight is the first column past the bar, so the pulldown starts on the bar's last column: a
  // bar ending at 156 puts it at 155.
  EXPECT_EQ(r.xLeft, end.x - 1);
  // The first item is Undo, which shows that the open pulldown belongs to Edit and not to File.
  keys({{Key::Enter}});
  EXPECT_EQ(commands(), (Commands{{WM_COMMAND, kUndo}}));
}

TEST_F(Menus, TheMenusCloseWhenTheFrameIsDeactivatedOrItsMenuDetached) {
  click(barItem(kFile));
  ASSERT_NE(pulldown(), 0u);
  // A second window on the desktop, there only to take the activation away from the frame.
  HWND other = logger(HWND_DESKTOP, 600, 400, 80, 80, WS_VISIBLE);
  WinSetActiveWindow(HWND_DESKTOP, other);
  drain();
  EXPECT_EQ(pulldown(), 0u);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);

  // The frame must be active again for Alt+F to reach its menu.
  WinSetActiveWindow(HWND_DESKTOP, frame);
  keys({{Key::Character, 'f', device::kAlt}});
  ASSERT_NE(pulldown(), 0u);
  // No WM_UPDATEFRAME follows here: the change of parent alone has to close the pulldown and give
  // the focus back.
  WinSetParent(menu, HWND_OBJECT, FALSE);
  drain();
  EXPECT_EQ(pulldown(), 0u);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
}

// Alt pressed and let go enters the bar only when nothing came between:
// whatever else the user did meanwhile (a click, another key, a window
// manager's Alt+drag that the program never saw) was what Alt was for.
TEST_F(Menus, AltAloneEntersTheBarOnlyWhenNothingCameBetweenItsPressAndRelease) {
  // Events built by hand need the id of a native window; the frame's is the one of kind Normal,
  // while pulldowns are Popup.
  device::NativeId native = 0;
  for (device::NativeId id : dev().windows())
    if (dev().state(id)->kind == device::WindowKind::Normal) native = id;
  auto event = [native](device::EventKind kind) {
    device::Event e;
    e.kind = kind;
    e.window = native;
    return e;
  };
  Point inClient = middleOf(client);
  // Alt+Q serves as the other key because no bar item has q as its mnemonic, so it opens nothing
  // itself.
  struct Case {
    const char* what;
    std::function<void(device::HeadlessDevice&)> between;
    bool entersBar;
  } cases[] = {
      {"nothing", [](device::HeadlessDevice&) {}, true},
      {"a click", [&](device::HeadlessDevice& d) { d.click(1, inClient); }, false},
      {"a right click", [&](device::HeadlessDevice& d) { d.click(2, inClient); }, false},
      {"another key", [](device::HeadlessDevice& d) { d.typeKey(Key::Character, 'q', device::kAlt); }, false},
      {"another client's grab", [&](device::HeadlessDevice& d) { d.postEvent(event(device::EventKind::Interrupted)); },
       false},
      {"the focus going and coming back",
       [&](device::HeadlessDevice& d) {
         d.postEvent(event(device::EventKind::FocusOut));
         d.postEvent(event(device::EventKind::FocusIn));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pause();
    // Three actions, so that the program can deal with what comes between before Alt is released.
    feed({[](device::HeadlessDevice& d) { d.keyDown(Key::Alt, 0, device::kAlt); }, c.between,
          [](device::HeadlessDevice& d) { d.keyUp(Key::Alt, 0, 0); }});
    // The menu window having the focus is what counts as being in the bar.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE) == menu, c.entersBar) << "the bar holds the keyboard";
    // Only a case that entered the bar needs Esc; the next one must start with the focus on the
    // client.
    if (c.entersBar) keys({{Key::Escape}});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
  }
}

// Where no pulldown shows (the bar entered from the keyboard, or a pulldown
// the pointer opened closed by Esc), a press outside the menus ends them and
// also does what it was aimed at; with a pulldown open it only closes it.
TEST_F(Menus, APressOutsideTheBarAloneEndsTheMenusAndReachesItsTarget) {
  struct Case {
    const char* what;
    std::vector<Action> enter;
    // Whether the click that ends the menus also works the maximize button.
    bool reaches;
  } cases[] = {
      {"a pulldown opened by the pointer, closed by Esc",
       {[&](device::HeadlessDevice& d) { d.click(1, barItem(kFile)); },
        [](device::HeadlessDevice& d) { d.typeKey(Key::Escape); }},
       true},
      {"the bar entered by F10", {[](device::HeadlessDevice& d) { d.typeKey(Key::F10); }}, true},
      {"a pulldown still open", {[&](device::HeadlessDevice& d) { d.click(1, barItem(kFile)); }}, false},
  };
  // The control holds two buttons side by side, so its middle plus a quarter of its width is the
  // middle of the right one: at a width of 40 that is 20 + 10 = 30.
  Point maximize = middleOf(control(FID_MINMAX));
  maximize.x += rectOf(control(FID_MINMAX)).width() / 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have maximized the frame, and the point above holds for the restored
    // frame only.
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
    drain();
    pause();
    std::vector<Action> actions = c.enter;
    actions.push_back([&](device::HeadlessDevice& d) { d.click(1, maximize); });
    feed(std::move(actions));
    EXPECT_EQ(pulldown(), 0u);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u) << "the menus ended";
    EXPECT_EQ(stateOf(frame), c.reaches ? SWP_MAXIMIZE : 0) << "the click on the maximize button";
  }
  // A press on the client with the bar selected reaches the client, which
  // gets the keyboard back.
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
  pause();
  // Any WM_BUTTON1DOWN found below must come from the press that follows.
  log().clear();
  feed({[](device::HeadlessDevice& d) { d.typeKey(Key::F10); },
        [&](device::HeadlessDevice& d) { d.click(1, middleOf(client)); }});
  EXPECT_FALSE(log().only({WM_BUTTON1DOWN}).empty());
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), client);
}

// The system menu's items as its open pulldown shows them: greyed or not.
class SystemMenu : public MenuTest {
 protected:
  // Needs the system menu open. A row counts as greyed when no pel of it is pure black, as the
  // text of an enabled item is. Separators are left out, so the result has one entry for each real
  // item, in menu order.
  std::vector<bool> greyed() {
    win::MenuModel model = win::SystemMenuFor(frame);
    auto items = model.at(0)->submenu;
    HPS hps = WinGetPS(frame);
    win::PulldownLayout layout = win::LayoutPulldown(hps, items, 0);
    WinReleasePS(hps);
    std::vector<bool> out;
    device::NativeId id = pulldown();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].isSeparator()) continue;
      bool black = false;
      // The search begins 16 pels into the row, which leaves out its left end.
      Rect row = layout.items[i];
      for (int y = row.yBottom; y < row.yTop; ++y)
        for (int x = row.xLeft + 16; x < row.xRight; ++x) black = black || dev().pel(id, {x, y}) == 0;
      out.push_back(!black);
    }
    return out;
  }
};

TEST_F(SystemMenu, ItsItemsFollowTheFramesStateAndItsChoicesReachTheFrame) {
  // Restore, Move, Size, Minimize, Maximize, Close: greyed?
  using Greyed = std::vector<bool>;
  // The button is a child of the frame, so its rectangle is already in the coordinates that pel()
  // takes.
  Rect button = rectOf(control(FID_SYSMENU));
  auto buttonPels = [&] {
    std::vector<std::uint32_t> pels;
    for (int y = button.yBottom; y < button.yTop; ++y)
      for (int x = button.xLeft; x < button.xRight; ++x) pels.push_back(pel(x, y));
    return pels;
  };
  std::vector<std::uint32_t> raised = buttonPels();
  click(middleOf(control(FID_SYSMENU)));
  ASSERT_NE(pulldown(), 0u);
  EXPECT_NE(buttonPels(), raised) << "the button shows pressed while its menu is open";
  Rect r = pulldownRect();
  EXPECT_EQ(r.yTop, rectOf(frame).yTop - rectOf(control(FID_SYSMENU)).height() - 4) << "below the button";
  // In its normal state the frame has nothing to restore, so only the first item is greyed.
  EXPECT_EQ(greyed(), (Greyed{true, false, false, false, false, false}));
  pause();
  // Bar -1 picks the system menu, and items count from Restore as 0.
  click(pulldownItem(-1, 4));  // Maximize
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE);
  // The button's rectangle was taken from the frame in its normal state, so the frame goes back to
  // it for the comparison and is then maximized again for the next part.
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
  drain();
  EXPECT_EQ(buttonPels(), raised) << "and raised again once it closed";
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);

  keys({{Key::Space, ' ', device::kAlt}});
  EXPECT_EQ(greyed(), (Greyed{false, true, true, false, true, false}));
  // A greyed item's mnemonic leaves the pulldown open, so the n that follows still finds it.
  keys({{Key::Character, 's'}, {Key::Character, 'm'}});  // Size, Move: greyed, nothing happens
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE);
  keys({{Key::Character, 'n'}});  // Minimize
  EXPECT_EQ(stateOf(frame), SWP_MINIMIZE);

  // Minimized, Alt+Space opens it above the icon.
  keys({{Key::Space, ' ', device::kAlt}});
  ASSERT_NE(pulldown(), 0u);
  EXPECT_EQ(pulldownRect().yBottom, rectOf(frame).yTop) << "above the icon";
  EXPECT_EQ(greyed(), (Greyed{false, false, true, true, false, false}));
  // The highlight starts on Restore; Down goes to Move: the icon follows
  // the pointer until a click puts it down.
  Point icon = middleOf(frame);
  // Separate actions, because the move runs on while the program waits for input: the pointer
  // moves with no button held, and the click at the new place ends it.
  feed({[](device::HeadlessDevice& d) { d.typeKey(Key::Down); },
        [](device::HeadlessDevice& d) { d.typeKey(Key::Enter); },
        [=](device::HeadlessDevice& d) { d.movePointer({icon.x + 100, icon.y + 50}); },
        [=](device::HeadlessDevice& d) { d.click(1, {icon.x + 100, icon.y + 50}); }});
  EXPECT_EQ(stateOf(frame), SWP_MINIMIZE);
  EXPECT_NE(rectOf(frame).xLeft, 0) << "the icon moved";
  // The frame went from normal to maximized to minimized. The highlight starts on Restore, so each
  // Alt+Space and Enter goes back one step: first to maximized, then to normal at kFrameRect.
  keys({{Key::Space, ' ', device::kAlt}, {Key::Enter}});  // Restore
  EXPECT_EQ(stateOf(frame), SWP_MAXIMIZE) << "restored to the state it was minimized from";
  keys({{Key::Space, ' ', device::kAlt}, {Key::Enter}});  // Restore
  EXPECT_EQ(stateOf(frame), 0);
  EXPECT_EQ(rectOf(frame), kFrameRect) << "restored where it was before it was maximized";
}

TEST_F(SystemMenu, ADoubleClickOnItsButtonClosesTheFrame) {
  // Static so that the handler, which captures nothing, can set it; since a static outlives the
  // test body, it is cleared by hand.
  static bool closed;
  closed = false;
  handle(client, [](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    // Only WM_CLOSE is marked as handled and recorded; for other messages the flag is set to
    // false.
    handled = msg == WM_CLOSE;
    if (handled) closed = true;
    return 0;
  });
  doubleClick(middleOf(control(FID_SYSMENU)));
  EXPECT_TRUE(closed);
  // A single click on this button opens the menu, so the second one must also leave no pulldown
  // behind.
  EXPECT_EQ(pulldown(), 0u);
}

}  // namespace
}  // namespace tavro::frametest
