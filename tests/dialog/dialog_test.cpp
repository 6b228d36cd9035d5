// The dialog manager on the headless device: WinDlgBox from WM_INITDLG to
// dismissal, the keyboard between the controls, the modal loop under which
// the owner keeps running but takes no input, nesting, and templates that
// cannot be made.
#include <gtest/gtest.h>

#include "dialog/dialog_fixture.h"
#include "platform/win/desktop.h"

namespace tavro::dialogtest {
namespace {

using device::Key;
using device::kAlt;
using device::kShift;

// Each test registers a template under a number, queues steps with script and then calls run,
// which returns once the dialog has ended. The steps run inside the modal loop while the dialog is
// up, so they copy what they see into locals, and the checks on those locals come after run. A
// test that has to act from within the dialog procedure hands answer a function and says through
// its handled flag whether the message is dealt with. Messages are logged as they arrive, so tests
// clear the log when earlier traffic would confuse a count.
constexpr USHORT kNav = 501, kNested = 502;
// These ids double as results, because pressing a push button ends the dialog with its id. They
// therefore differ from each other and from DID_OK and DID_CANCEL.
constexpr USHORT kLabelId = 10, kRed = 11, kGreen = 12, kBlue = 13, kApply = 20, kHelp = 8;
constexpr ULONG V = WS_VISIBLE;
// It has to differ from every button id in the template, or a case could not tell a key that ended
// the dialog from one that left it open.
constexpr USHORT kUnanswered = 999;  // what a script's last step dismisses with

// OK and Cancel; a label naming a group of three radio buttons; Apply and
// Help.
res::DialogTemplate NavTemplate() {
  // The order of the items is the order of Tab and the arrows. WS_GROUP opens a group that runs up
  // to the next WS_GROUP: OK and Cancel, the label, the three radio buttons, Apply and Help. Only
  // OK, Red and Apply are tab stops, so the other buttons are reached by arrow. The spoiled
  // templates further down index into this list, children[3] being Red, so a new item belongs at
  // the end.
  return Template({
      Item(kPush, "OK", DID_OK, V | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 10, 10, 40, 14),
      Item(kPush, "Cancel", DID_CANCEL, V, 60, 10, 40, 14),
      Item(kLabel, "~Colour", kLabelId, V | WS_GROUP, 10, 80, 60, 10),
      Item(kRadio, "~Red", kRed, V | WS_GROUP | WS_TABSTOP, 10, 70, 60, 10),
      Item(kRadio, "Green", kGreen, V, 10, 60, 60, 10),
      Item(kRadio, "Blue", kBlue, V, 10, 50, 60, 10),
      Item(kPush, "~Apply", kApply, V | WS_GROUP | WS_TABSTOP, 110, 10, 40, 14),
      Item(kPush, "Help", kHelp, V | BS_HELP, 110, 30, 40, 14),
  });
}

// NavTemplate is registered under kNav before each test. Templates special to a test go under
// kNested, which may be registered again within one test; the next dialog made from it then uses
// the newer template.
class Dialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Register(kNav, NavTemplate());
  }
  // Asks the buttons in template order and returns the first that says it is checked, or 0, which
  // is none of their ids, when no button is. It needs the dialog to exist, so call it from a
  // script step.
  USHORT checkedRadio() const {
    for (USHORT id : {kRed, kGreen, kBlue})
      if (WinSendMsg(item(id), BM_QUERYCHECK, MPVOID, MPVOID)) return id;
    return 0;
  }
  // The button itself reports the emphasis in its dialog code, so no pels need comparing. Like
  // checkedRadio, this works only while the dialog is up.
  bool hasDefault(USHORT id) const {
    return LONGFROMMR(WinSendMsg(item(id), WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_DEFAULT;
  }
};

TEST_F(Dialogs, DlgBoxFromInitDlgToDismissal) {
  HWND owner = logger(HWND_DESKTOP, 0, 0, 300, 200);
  int params = 0;
  bool ownerDisabledMeanwhile = false;
  USHORT focusMeanwhile = 0;
  device::NativeId keptAbove = 0, dialogNative = 0;
  // All of this is noted inside the step because the dialog and its native window are gone once
  // run returns. Enter comes last, since it starts the dismissal.
  script({[&] {
    ownerDisabledMeanwhile = !WinIsWindowEnabled(owner);
    focusMeanwhile = focusId();
    dialogNative = win::Lookup(dlg())->native;
    // The owner is read from the device's own state for the native window, which shows that the
    // relation reached the platform and not just the window tree.
    keptAbove = dev().state(dialogNative)->owner;
    log().clear();
    key(Key::Enter);
  }});
  USHORT result = run(kNav, owner, &params);
  EXPECT_EQ(result, DID_OK);
  EXPECT_TRUE(ownerDisabledMeanwhile) << "the owner takes no input while its dialog runs";
  EXPECT_TRUE(WinIsWindowEnabled(owner)) << "and is enabled again afterwards";
  EXPECT_EQ(focusMeanwhile, DID_OK) << "WM_INITDLG said FALSE: the first tab stop has the focus";
  EXPECT_NE(dialogNative, win::Lookup(owner)->native) << "the dialog has a native window of its own";
  EXPECT_EQ(keptAbove, win::Lookup(owner)->native) << "kept above its owner's";
  // The fixture still holds the old handle here, so the window system can be asked whether that
  // handle is still a window.
  EXPECT_FALSE(WinIsWindow(hab, dlg())) << "WinDlgBox destroys the dialog";
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), owner) << "the owner is active again";
}

// The answering function only observes: it leaves handled false, so WM_INITDLG and the rest take
// their usual course and the focus goes to the first tab stop.
TEST_F(Dialogs, InitDlgGetsTheFirstTabStopAndTheCreateParamsAndTheDialogEndsWithTheCommandId) {
  int params = 0;
  HWND firstTabStop = 0;
  answer([&](HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, bool& handled) -> MRESULT {
    handled = false;
    if (msg == WM_INITDLG) {
      firstTabStop = WinWindowFromID(hwnd, DID_OK);
      EXPECT_EQ(HWNDFROMMP(mp1), firstTabStop);
      EXPECT_EQ(PVOIDFROMMP(mp2), &params);
      EXPECT_FALSE(WinIsWindowVisible(hwnd)) << "the dialog shows after WM_INITDLG";
    }
    return 0;
  });
  script({[&] { key(Key::Enter); }});
  USHORT result = run(kNav, HWND_DESKTOP, &params);
  EXPECT_EQ(result, DID_OK);
  HWND d = dlg();
  // The controls get WM_CHAR and WM_DESTROY of their own, so the log is narrowed to the dialog
  // window before the order is compared.
  std::vector<Seen> traffic;
  for (const Seen& s : seen({WM_INITDLG, WM_ACTIVATE, WM_CHAR, WM_COMMAND, WM_DESTROY}))
    if (s.hwnd == d) traffic.push_back(s);
  // WM_COMMAND has to be posted, while the others are sent. Its FALSE says that the press did not
  // come from the mouse. The optional entries may be absent, because their arrival depends on what
  // is still queued when the dialog ends.
  EXPECT_TRUE(wintest::Matches(
      traffic, {
                   {WM_INITDLG, kSent | kParams, ULONG(firstTabStop), ULONG(reinterpret_cast<std::uintptr_t>(&params))},
                   {WM_ACTIVATE, kSent | kParams, TRUE, 0, d},
                   // Enter, from the focused button that does not use it.
                   {WM_CHAR, kSent},
                   {WM_COMMAND, kPosted | kParams, DID_OK, MAKEULONG(CMDSRC_PUSHBUTTON, FALSE)},
                   {WM_CHAR, kSent | kOptional},  // the key's release, if it comes before the command
                   {WM_ACTIVATE, kSent | kParams | kOptional, FALSE, 0},
                   {WM_DESTROY, kSent},
               }))
      << "activation's second parameter is not compared";
}

TEST_F(Dialogs, InitDlgThatSetsTheFocusKeepsIt) {
  answer([&](HWND hwnd, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    // For WM_INITDLG the procedure returns TRUE, which tells the dialog manager that the focus is
    // already set. Were it FALSE, the focus would go to OK, the first tab stop, and the check for
    // kApply would fail.
    handled = msg == WM_INITDLG;
    if (handled) WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kApply));
    return MRFROMSHORT(handled);
  });
  USHORT focus = 0;
  script({[&] {
    focus = focusId();
    // Esc gives DID_CANCEL wherever the focus is, so a wrong focus shows up in the focus check
    // alone and not in the result.
    key(Key::Escape);
  }});
  EXPECT_EQ(run(kNav), DID_CANCEL);
  EXPECT_EQ(focus, kApply);
}

// One key stroke. A character key needs ch; for the others, such as Tab, it stays 0.
struct Press {
  Key key;
  char ch = 0;
  std::uint32_t mods = 0;
};

// When result is a button's id the dialog has closed, and the focus and checked fields are not
// compared with anything seen. The focus field also tells whether WM_HELP is expected: kHelp means
// yes, another value means no.
struct KeyCase {
  const char* what;
  std::vector<Press> presses;
  USHORT result;  // kUnanswered: the keys left the dialog open
  USHORT focus;   // where the focus is then (when still open)
  USHORT checked = 0;
};

TEST_F(Dialogs, KeysMoveTheFocusPressButtonsAndEndTheDialog) {
  const Press tab{Key::Tab}, backtab{Key::Tab, 0, kShift}, up{Key::Up}, down{Key::Down}, right{Key::Right},
      enter{Key::Enter}, esc{Key::Escape};
  // The longest case runs like this: Tab goes from OK to Red, Down moves to Green and checks it,
  // then Tab goes to Apply, to OK, and back into the radio group. There it lands on Green, because
  // a checked button takes precedence over the group's tab stop.
  const KeyCase cases[] = {
      {"Tab from OK goes to the next group's tab stop", {tab}, kUnanswered, kRed},
      {"Tab again goes to Apply", {tab, tab}, kUnanswered, kApply},
      {"Tab wraps round to OK", {tab, tab, tab}, kUnanswered, DID_OK},
      {"Backtab from OK wraps to Apply", {backtab}, kUnanswered, kApply},
      {"Backtab from Apply goes back to the radio group", {backtab, backtab}, kUnanswered, kRed},
      {"Down in the radio group moves and checks", {tab, down}, kUnanswered, kGreen, kGreen},
      {"Up from the first radio button wraps to the last", {tab, up}, kUnanswered, kBlue, kBlue},
      {"Right from OK moves within the push buttons' group", {right}, kUnanswered, DID_CANCEL},
      {"Right from Cancel wraps to OK", {right, right}, kUnanswered, DID_OK},
      {"Tab into a radio group lands on its checked button", {tab, down, tab, tab, tab}, kUnanswered, kGreen, kGreen},
      {"Enter on OK", {enter}, DID_OK, 0},
      {"Enter on a radio button presses the default button", {tab, enter}, DID_OK, 0},
      {"Enter on Apply presses Apply", {tab, tab, enter}, kApply, 0},
      {"Enter on a BS_HELP button asks for help and the dialog stays", {tab, tab, right, enter}, kUnanswered, kHelp},
      {"Esc cancels", {esc}, DID_CANCEL, 0},
      {"Esc on a radio button cancels", {tab, esc}, DID_CANCEL, 0},
      {"Alt with a mnemonic clicks its button", {{Key::Character, 'a', kAlt}}, kApply, 0},
      {"the mnemonic alone works while a button has the focus", {{Key::Character, 'A'}}, kApply, 0},
      {"Alt with a radio button's mnemonic checks it", {{Key::Character, 'r', kAlt}}, kUnanswered, kRed, kRed},
      {"a label's mnemonic moves the focus to the control after it", {{Key::Character, 'c', kAlt}}, kUnanswered,
       kRed},
      {"a letter that is no mnemonic does nothing", {{Key::Character, 'x'}, {Key::Character, 'x', kAlt}},
       kUnanswered, DID_OK},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // WM_HELP is looked up in the log after each run, so the help request of one case must not be
    // left there for the next.
    log().clear();
    // 0xFFFF is no control's id, so a case whose second step never ran cannot pass for one with
    // the right focus.
    USHORT focus = 0xFFFF, checked = 0;
    // The keys and the look at their effect are separate steps, because a button posts its
    // WM_COMMAND. That message is handled between the two steps, so a key that ends the dialog
    // does so before kUnanswered can.
    script({[&] {
              // The cast to unsigned char keeps a negative char from being widened into a huge
              // character code.
              for (const Press& p : c.presses) dev().typeKey(p.key, static_cast<unsigned char>(p.ch), p.mods);
            },
            [&] {
              focus = focusId();
              checked = checkedRadio();
              WinDismissDlg(dlg(), kUnanswered);
            }});
    EXPECT_EQ(run(kNav), c.result);
    if (c.result == kUnanswered) {
      EXPECT_EQ(focus, c.focus);
      EXPECT_EQ(checked, c.checked);
    }
    bool helped = !seen({WM_HELP}).empty();
    EXPECT_EQ(helped, c.focus == kHelp);
  }
}

TEST_F(Dialogs, TheDefaultEmphasisFollowsTheFocusAmongPushButtons) {
  // Inside this test the name hides the Seen of the message log; here it holds which of the two
  // buttons shows the default emphasis.
  struct Seen {
    bool ok, apply;
  };
  std::vector<Seen> states;
  // Each step notes the state before it presses keys, so states[i] shows where the keys of step i
  // - 1 led: the start on OK, two Tabs to Apply, two more past OK to Red, and one more to Apply.
  auto note = [&] { states.push_back({hasDefault(DID_OK), hasDefault(kApply)}); };
  script({[&] { note(), key(Key::Tab), key(Key::Tab); },     // OK, then Apply
          [&] { note(), key(Key::Tab), key(Key::Tab); },     // OK, then the radio group
          [&] { note(), key(Key::Tab); },                    // on to Apply
          [&] { note(), WinDismissDlg(dlg(), kUnanswered); }});
  run(kNav);
  // The checks below index up to 3, so the test has to stop here if a step did not run.
  ASSERT_EQ(states.size(), 4u);
  EXPECT_TRUE(states[0].ok && !states[0].apply) << "the BS_DEFAULT button has it at first";
  EXPECT_TRUE(!states[1].ok && states[1].apply) << "a push button with the focus takes it";
  EXPECT_TRUE(states[2].ok && !states[2].apply) << "it goes back when the focus leaves the push buttons";
  EXPECT_TRUE(!states[3].ok && states[3].apply);
}

TEST_F(Dialogs, CloseFromTheWindowManagerActsAsEscape) {
  // The request enters at the device, on the dialog's native window, so the test covers the way
  // from the native close to the dismissal as well as the result.
  script({[&] { dev().requestClose(win::Lookup(dlg())->native); }});
  EXPECT_EQ(run(kNav), DID_CANCEL);
}

TEST_F(Dialogs, TheOwnerKeepsTickingButTakesNoInputWhileTheDialogRuns) {
  HWND owner = logger(HWND_DESKTOP, 300, 300, 200, 200);
  WinStartTimer(hab, owner, 1, 1000);
  // Creating the owner leaves messages behind. They are handled and dropped from the log first, so
  // what is counted later arrived while the dialog ran.
  drain();
  log().clear();
  std::size_t ticksBefore = 0;
  script({[&] {
            // The owner covers 300 to 500 both ways, so 400, 400 is its middle. The clock then
            // moves by exactly the timer's period, giving one tick in each of the first two steps.
            dev().click(1, {400, 400});  // on the owner, outside the dialog
            dev().advance(1000);
          },
          [&] { dev().advance(1000); },
          [&] {
            // Counted while the dialog is still up. Without it, ticks delivered late, after the
            // modal loop had ended, would satisfy the count below just as well.
            ticksBefore = log().of(owner).size();
            key(Key::Escape);
          }});
  EXPECT_EQ(run(kNav, owner), DID_CANCEL);
  std::vector<Seen> ownerSaw = log().of(owner);
  int ticks = 0, clicks = 0;
  for (const Seen& s : ownerSaw) {
    // Each comparison adds 1 or 0. Button down and button up both count, so half a click reaching
    // the owner would fail the test too.
    ticks += s.msg == WM_TIMER;
    clicks += s.msg == WM_BUTTON1DOWN || s.msg == WM_BUTTON1UP;
  }
  EXPECT_GE(ticks, 2) << "the modal loop dispatches the owner's timer";
  EXPECT_EQ(clicks, 0) << "a click on the disabled owner goes nowhere";
  EXPECT_GT(ticksBefore, 0u);
  // Afterwards the owner takes clicks again.
  dev().click(1, {400, 400});
  drain();
  EXPECT_FALSE(log().only({WM_BUTTON1DOWN}).empty());
}

// A clock's frame: each tick turns its client from red to blue and back.
struct Ticker {
  // A window procedure is a plain function with no object behind it, so the counters are static.
  // They outlive the window, and the test resets them before it counts.
  static inline int ticks = 0, paints = 0;
  static MRESULT EXPENTRY Proc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
      case WM_TIMER:
        ++ticks;
        // The tick draws nothing itself. It marks the whole window as needing paint, and the new
        // colour appears when WM_PAINT is dispatched, so the test needs the modal loop to deliver
        // both messages.
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      case WM_PAINT: {
        ++paints;
        RECTL r;
        // WinBeginPaint also marks the window as painted. Without it, WM_PAINT would keep coming
        // and the count of paints would mean nothing.
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinQueryWindowRect(hwnd, &r);
        // The colour follows from the tick count: red at 0, blue at 1, red at 2, blue at 3.
        // Neighbouring looks therefore differ exactly when one tick was painted between them.
        WinFillRect(hps, &r, ticks % 2 ? CLR_BLUE : CLR_RED);
        WinEndPaint(hps);
        return 0;
      }
      default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
  }
};

TEST_F(Dialogs, AFrameUnderTheDialogKeepsTickingAndPainting) {
  ASSERT_TRUE(WinRegisterClass(hab, "Ticker", Ticker::Proc, 0, 0));
  ULONG fcf = FCF_TITLEBAR | FCF_BORDER;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Ticker", "Clock", 0, 0, 0, &client);
  ASSERT_NE(client, 0u);
  WinSetWindowPos(frame, HWND_TOP, 500, 300, 300, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  WinStartTimer(hab, client, 1, 1000);
  drain();
  // Showing the frame has already painted the client, so the counters start again from zero after
  // the queue has been drained.
  Ticker::ticks = Ticker::paints = 0;
  SWP swp;
  WinQueryWindowPos(client, &swp);
  // The client's position is relative to the frame, and the pel is read from the frame's native
  // window, so the client's offset has to be included.
  Point middle{swp.x + swp.cx / 2, swp.y + swp.cy / 2};
  std::vector<std::uint32_t> pels;
  std::vector<int> paints;
  auto look = [&] {
    pels.push_back(dev().pel(win::Lookup(frame)->native, middle));
    paints.push_back(Ticker::paints);
  };
  // It looks first and lets the time pass afterwards. Three of these steps and the last look give
  // four samples, taken after 0, 1, 2 and 3 ticks.
  auto lookAndWait = [&] {
    look();
    dev().advance(1000);
  };
  script({lookAndWait, lookAndWait, lookAndWait, [&] {
            look();
            key(Key::Escape);
          }});
  // The frame is the dialog's owner and so is disabled during the run. That must stop its input
  // but not its timer or its painting.
  EXPECT_EQ(run(kNav, frame), DID_CANCEL);
  EXPECT_EQ(Ticker::ticks, 3);
  ASSERT_EQ(pels.size(), 4u);
  for (std::size_t i = 1; i < pels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(paints[i], paints[i - 1] + 1) << "every tick paints once";
    EXPECT_NE(pels[i], pels[i - 1]) << "and what it paints shows";
  }
  WinDestroyWindow(frame);
}

TEST_F(Dialogs, DialogsNestAndEachDisablesItsOwner) {
  Register(kNested, NavTemplate());
  USHORT nestedResult = 0;
  HWND outer = 0;
  bool outerDisabledMeanwhile = false, outerEnabledAfter = false;
  USHORT focusAfter = 0;
  answer([&](HWND hwnd, USHORT msg, MPARAM mp1, MPARAM, bool& handled) -> MRESULT {
    // Both dialogs use the same procedure, so this function hears the inner one too. The test on
    // outer lets it act a single time, and messages it does not handle go on as usual.
    handled = msg == WM_COMMAND && SHORT1FROMMP(mp1) == kApply && !outer;
    if (!handled) return 0;
    // Set before the inner dialog opens, because the next line does not return until that dialog
    // has ended, and the second step reads outer in the meantime.
    outer = hwnd;
    nestedResult = WinDlgBox(HWND_DESKTOP, hwnd, DlgProc, 0, kNested, nullptr);
    outerEnabledAfter = WinIsWindowEnabled(outer);
    // The command has been handled, so Apply does not also end the outer dialog. It stays open for
    // the third step.
    return 0;
  });
  int before = liveWindows();
  // The first step starts the inner dialog, the second runs inside its loop, and the third runs in
  // the outer loop again. Both Esc presses give DID_CANCEL, each to the dialog that is active at
  // the time.
  script({[&] { type('a', kAlt); },
          [&] {
            outerDisabledMeanwhile = !WinIsWindowEnabled(outer);
            key(Key::Escape);  // ends the inner dialog
          },
          [&] {
            focusAfter = focusId();
            key(Key::Escape);  // and then the outer
          }});
  EXPECT_EQ(run(kNav), DID_CANCEL);
  EXPECT_EQ(focusAfter, kApply) << "the focus is back where it was in the outer dialog";
  EXPECT_EQ(nestedResult, DID_CANCEL);
  EXPECT_TRUE(outerDisabledMeanwhile);
  EXPECT_TRUE(outerEnabledAfter);
  EXPECT_EQ(liveWindows(), before);
}

TEST_F(Dialogs, ADialogThatOpensItselfWithoutEndStopsAtTheNestingLimit) {
  int opened = 0;
  answer([&](HWND, USHORT msg, MPARAM, MPARAM, bool& handled) -> MRESULT {
    handled = false;
    // Each dialog opens the next before its own WM_INITDLG has returned, so none reaches its modal
    // loop until the innermost WinDlgBox has been refused.
    if (msg == WM_INITDLG) {
      ++opened;
      WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, DlgProc, 0, kNav, nullptr);
    }
    return 0;
  });
  int before = liveWindows();
  // With nothing scripted the desktop ends, and every loop with it.
  EXPECT_EQ(run(kNav), DID_ERROR);
  // More than one shows that nesting works at all, and 64 is an upper bound, so the exact limit
  // may change below it without breaking the test.
  EXPECT_GT(opened, 1);
  EXPECT_LE(opened, 64);
  EXPECT_EQ(liveWindows(), before);
}

// One way to spoil a good template: spoil changes a fresh NavTemplate in place, and error is the
// code that must be left behind when the dialog fails.
struct BadTemplate {
  const char* what;
  std::function<void(res::DialogTemplate&)> spoil;
  ERRORID error;
};

TEST_F(Dialogs, TemplatesThatCannotBeMadeGiveDidErrorAndLeaveNothing) {
  const BadTemplate cases[] = {
      {"an unknown class", [](res::DialogTemplate& t) { t.children[3].className = "NoSuchClass"; },
       PMERR_CLASS_NOT_FOUND},
      {"a public class that does not exist",
       [](res::DialogTemplate& t) {
         // The class name is emptied so that the class is given by its atom alone.
         t.children[0].className.clear();
         t.children[0].classAtom = 0x77;
       },
       PMERR_CLASS_NOT_FOUND},
      {"a control of negative width", [](res::DialogTemplate& t) { t.children[2].cx = -5; },
       PMERR_PARAMETER_OUT_OF_RANGE},
      {"a frame of no height", [](res::DialogTemplate& t) { t.frame.cy = 0; }, PMERR_PARAMETER_OUT_OF_RANGE},
      {"a frame of negative width", [](res::DialogTemplate& t) { t.frame.cx = -100; }, PMERR_PARAMETER_OUT_OF_RANGE},
      {"a control larger than any window", [](res::DialogTemplate& t) { t.children[1].cx = 30000; },
       PMERR_PARAMETER_OUT_OF_RANGE},
  };
  // Windows and native windows are counted separately, since a failure halfway through creation
  // could leave one kind behind without the other.
  int before = liveWindows();
  std::size_t nativesBefore = dev().windows().size();
  for (const BadTemplate& c : cases) {
    SCOPED_TRACE(c.what);
    res::DialogTemplate t = NavTemplate();
    c.spoil(t);
    Register(kNested, t);
    log().clear();
    // Reading the last error also resets it, so the code checked after the run cannot be one left
    // over from an earlier case.
    WinGetLastError(hab);
    EXPECT_EQ(run(kNested), DID_ERROR);
    EXPECT_EQ(WinGetLastError(hab), c.error);
    EXPECT_TRUE(seen({WM_INITDLG}).empty()) << "the dialog procedure never hears of it";
    EXPECT_EQ(liveWindows(), before);
    EXPECT_EQ(dev().windows().size(), nativesBefore);
  }
  // No template, a corrupt one, another module's.
  std::vector<std::uint8_t> blob = res::EncodeDialogTemplate(NavTemplate());
  // One byte short, the encoded template can no longer be read in full. It is registered as raw
  // bytes, because a template object could not express this damage.
  blob.pop_back();
  res::Register(res::Type::Dialog, kNested, blob);
  EXPECT_EQ(run(kNested), DID_ERROR);
  EXPECT_EQ(WinGetLastError(hab), PMERR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(run(4321), DID_ERROR);
  // kNav itself is registered and runs in the other tests, so here the module number 7 is what
  // makes it fail.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, DlgProc, 7, kNav, nullptr), DID_ERROR);
  EXPECT_EQ(liveWindows(), before);
}

TEST_F(Dialogs, OddButHarmlessTemplatesRun) {
  std::string longText(255, 'W');
  res::DialogTemplate t = NavTemplate();
  t.children.push_back(Item(kLabel, longText.c_str(), 30, V, 10, 90, 20, 8));       // text far too long
  t.children.push_back(Item(kPush, "Far", 31, V | WS_TABSTOP | WS_GROUP, 500, 500, 40, 14));  // outside the frame
  t.children.push_back(Item(kPlain, "", 32, V, 5, 5, 0, 0));                        // no size
  t.children.push_back(Item(kPlain, "", 33, V, 30000, 30000, 10, 10));  // past 16-bit pels
  Register(kNested, t);
  std::uint32_t beside = 0, background = 0;
  SHORT textLength = 0;
  SWP farthest{}, frame{};
  script({[&] {
    textLength = WinQueryWindowTextLength(item(30));
    // The control's position is relative to the dialog, so it can be compared directly with the
    // dialog's width and height below. A coordinate that had wrapped would come out smaller or
    // negative.
    WinQueryWindowPos(item(33), &farthest);
    WinQueryWindowPos(dlg(), &frame);
    win::Window* w = win::Lookup(dlg());
    // Right of the label, inside the dialog: the text stopped at the label.
    POINTL p[2] = {{31, 94}, {150, 50}};
    // Both points are mapped in place from dialog units to pels. The label spans 10 to 30 across
    // and 90 to 98 up, so 31, 94 lies one unit to its right at mid-height, while 150, 50 is clear
    // of all controls.
    WinMapDlgPoints(dlg(), p, 2, TRUE);
    beside = dev().pel(w->native, {static_cast<int>(p[0].x), static_cast<int>(p[0].y)});
    background = dev().pel(w->native, {static_cast<int>(p[1].x), static_cast<int>(p[1].y)});
    key(Key::Escape);
  }});
  EXPECT_EQ(run(kNested), DID_CANCEL);
  EXPECT_EQ(textLength, 255) << "the control keeps its whole text";
  EXPECT_EQ(beside, background) << "and draws no pel of it outside itself";
  EXPECT_GE(farthest.x, frame.cx) << "a control past the 16-bit range stays outside, not wrapped onto the dialog";
  EXPECT_GE(farthest.y, frame.cy);
}

// A group box draws only its outline: the dialog's face shows inside it,
// also when the dialog alone repaints, and the outline stays.
TEST_F(Dialogs, TheInsideOfAGroupBoxShowsTheDialogsFace) {
  res::DialogItem box = Item("", "Parts", 40, V | SS_GROUPBOX, 10, 20, 100, 60);
  box.className.clear();
  box.classAtom = 5;  // WC_STATIC
  // The box spans 10 to 110 across and 20 to 80 up. The button begins at 120, so it covers none of
  // the three points sampled below.
  Register(kNested, Template({Item(kPush, "OK", DID_OK, V | WS_TABSTOP, 120, 10, 30, 14), box}));
  struct Pels {
    std::uint32_t inside, face, edge;
  };
  std::vector<Pels> seen;
  auto look = [&] {
    win::Window* w = win::Lookup(dlg());
    POINTL p[3] = {{60, 40}, {150, 90}, {10, 40}};  // in the box, beside it, its left edge
    // The sample points are given in dialog units, like the template, so they stay on the same
    // features whatever the size of the system font.
    WinMapDlgPoints(dlg(), p, 3, TRUE);
    auto at = [&](const POINTL& q) { return dev().pel(w->native, {static_cast<int>(q.x), static_cast<int>(q.y)}); };
    seen.push_back({at(p[0]), at(p[1]), at(p[2])});
  };
  script({[&] {
            look();
            // FALSE leaves the children out of the invalidation. The second look therefore catches
            // a dialog that paints its face over the group box, whose outline would not be
            // redrawn.
            WinInvalidateRect(dlg(), nullptr, FALSE);
          },
          [&] {
            look();
            key(Key::Escape);
          }});
  EXPECT_EQ(run(kNested), DID_CANCEL);
  ASSERT_EQ(seen.size(), 2u);
  for (const Pels& p : seen) {
    EXPECT_EQ(p.inside, p.face);
    EXPECT_NE(p.edge, p.face) << "the outline is drawn";
  }
}

TEST_F(Dialogs, ADialogPartlyOffTheScreenIsMovedOntoIt) {
  struct Place {
    const char* what;
    int x, y, cx, cy;
  };
  const Place cases[] = {
      {"below the bottom edge", 90, -30, 200, 160},
      {"past the right edge", 2000, 10, 100, 100},
      {"past the top edge", 10, 1000, 100, 100},
      {"left of the left edge", -50, 10, 100, 100},
  };
  Size screen = dev().screenSize();
  for (const Place& c : cases) {
    SCOPED_TRACE(c.what);
    Register(kNested, Template({}, V | FS_DLGBORDER, c.x, c.y, c.cx, c.cy));
    // WinLoadDlg makes the dialog without running a modal loop, so no script is needed, but the
    // test has to destroy the window itself.
    HWND d = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DlgProc, 0, kNested, nullptr);
    ASSERT_NE(d, 0u);
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(d, &swp));
    POINTL size{c.cx, c.cy};
    // The template's size is mapped to pels and compared with the window's width, so a dialog made
    // narrower to fit the screen would not pass as one that was moved.
    WinMapDlgPoints(d, &size, 1, TRUE);
    EXPECT_EQ(swp.cx, size.x);
    EXPECT_GE(swp.x, 0);
    EXPECT_GE(swp.y, 0);
    // The right edge is exclusive, so a dialog that ends exactly at the screen's width still lies
    // on it.
    EXPECT_LE(swp.x + swp.cx, screen.cx);
    EXPECT_LE(swp.y + swp.cy, screen.cy);
    WinDestroyWindow(d);
  }
  // A dialog that lies on the screen stays where its template puts it.
  Register(kNested, Template({}, V | FS_DLGBORDER, 100, 100, 50, 50));
  HWND d = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DlgProc, 0, kNested, nullptr);
  POINTL at{100, 100};
  WinMapDlgPoints(d, &at, 1, TRUE);
  SWP swp;
  WinQueryWindowPos(d, &swp);
  EXPECT_EQ(swp.x, at.x);
  EXPECT_EQ(swp.y, at.y);
  WinDestroyWindow(d);
}

// On several monitors a template's place on the desktop is a place within
// the monitor of the program's active window, kept on that monitor.
TEST_F(Dialogs, ADialogPlacedOnTheDesktopGoesOnTheMonitorOfTheActiveWindow) {
  const Rect primary{0, 0, 1024, 768};
  // The left monitor has negative coordinates and a bottom edge of its own, so a place computed
  // without adding the monitor's origin on both axes would be wrong there.
  const Rect right{1024, 0, 2048, 768}, left{-1280, -100, 0, 924};
  dev().setMonitors({primary, right, left});
  drain();
  struct Case {
    const char* what;
    Rect active;  // the active window
    int x, y;     // the template's place (dialog units)
    Rect monitor;
  } cases[] = {
      {"a window on the primary", {100, 100, 300, 300}, 100, 100, primary},
      {"a window mostly on the right monitor", {900, 100, 1500, 400}, 100, 100, right},
      {"a window on the monitor left of the primary", {-900, 0, -500, 300}, 100, 100, left},
      {"past the right monitor's edge", {1200, 100, 1400, 300}, 2000, 10, right},
  };
  // The second case straddles two monitors: its window runs from 900 to 1500, with 124 pels on the
  // primary and 476 on the right one, so the larger share decides.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND active = logger(HWND_DESKTOP, c.active.xLeft, c.active.yBottom, c.active.width(), c.active.height());
    // The dialog is loaded with the desktop as its owner, so the active window is what points to a
    // monitor. It has to be set before WinLoadDlg.
    WinSetActiveWindow(HWND_DESKTOP, active);
    Register(kNested, Template({}, V | FS_DLGBORDER, c.x, c.y, 50, 50));
    HWND d = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DlgProc, 0, kNested, nullptr);
    ASSERT_NE(d, 0u);
    POINTL at{c.x, c.y};
    WinMapDlgPoints(d, &at, 1, TRUE);
    SWP swp;
    WinQueryWindowPos(d, &swp);
    Rect placed = Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy);
    EXPECT_EQ(placed.intersect(c.monitor), placed) << "wholly on the monitor";
    // The exact place is checked only if the dialog fits there in width. At 2000 units it would
    // run past the right monitor's edge and has to be moved, so being wholly on the monitor is all
    // that is asked.
    if (c.monitor.xLeft + at.x + swp.cx <= c.monitor.xRight) {
      EXPECT_EQ(swp.x, c.monitor.xLeft + at.x) << "at the template's place within it";
      EXPECT_EQ(swp.y, c.monitor.yBottom + at.y);
    }
    WinDestroyWindow(d);
    WinDestroyWindow(active);
  }
}

TEST_F(Dialogs, DialogUnitsComeFromTheSystemFont) {
  Register(kNested, Template({}));
  HWND d = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DlgProc, 0, kNested, nullptr);
  ASSERT_NE(d, 0u);
  HPS hps = WinGetPS(d);
  RECTL r{0, 0, 1000, 100};
  // The average character: 52 letters, measured as one text.
  char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // DT_QUERYEXTENT draws nothing and puts the size of the text into r. The count of -1 means that
  // the text ends at its zero byte.
  WinDrawText(hps, -1, letters, &r, 0, 0, DT_QUERYEXTENT | DT_LEFT | DT_BOTTOM);
  WinReleasePS(hps);
  // A dialog unit is a quarter of the average character's width and an eighth of its height, so
  // 400 by 800 units make 100 characters by 100 lines.
  POINTL p{400, 800};
  ASSERT_TRUE(WinMapDlgPoints(d, &p, 1, TRUE));
  double average = (r.xRight - r.xLeft) / 52.0;
  EXPECT_NEAR(p.x, 100 * average, 100 * average * 0.25) << "400 units across are a hundred characters";
  EXPECT_NEAR(p.y, 100 * (r.yTop - r.yBottom), 100 * (r.yTop - r.yBottom) * 0.25) << "800 up are a hundred lines";
  // Back again.
  ASSERT_TRUE(WinMapDlgPoints(d, &p, 1, FALSE));
  // Mapping to whole pels and back loses a fraction each way, hence the small tolerance instead of
  // equality.
  EXPECT_NEAR(p.x, 400, 2);
  EXPECT_NEAR(p.y, 800, 4);
  // A missing array and a handle that is no window must both be refused with FALSE.
  EXPECT_FALSE(WinMapDlgPoints(d, nullptr, 1, TRUE));
  EXPECT_FALSE(WinMapDlgPoints(0x12345, &p, 1, TRUE));
  WinDestroyWindow(d);
}

}  // namespace
}  // namespace tavro::dialogtest
