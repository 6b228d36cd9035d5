// Input from the device as the program sees it: pointer messages in window
// coordinates, double clicks, capture, WM_CHAR parameters, accelerators,
// focus and activation.
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

using device::Key;

// Each test drives the headless device with pointer or key events, lets drain() deliver them, and
// compares what the logging windows saw. The fixture lays out two windows whose offsets the
// expected coordinates depend on: top starts at (100, 100) on the desktop and child at (50, 40)
// inside it, so child's origin is (150, 140) on the desktop. Device events wait until drain(), so
// a test may clear the log after posting them and still see their messages. Moving either window
// in SetUp changes the numbers in the pointer tests.
class Input : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    top = logger(HWND_DESKTOP, 100, 100, 300, 200);
    child = logger(top, 50, 40, 100, 60);
    WinSetActiveWindow(HWND_DESKTOP, top);
    drain();
    // Creating and activating the windows sends messages too; clearing here lets a test compare
    // the log from its own first action.
    log().clear();
  }
  HWND top = 0;
  HWND child = 0;
};

// Positions are the desktop point less the window's origin: (160, 150) less (150, 140) is (10, 10)
// in the child. The point (110, 110) lies left of and below the child, so it belongs to top, again
// as (10, 10).
TEST_F(Input, PointerMessagesGoToTheWindowUnderThePointerInItsCoordinates) {
  dev().movePointer({160, 150});  // in the child at (10, 10)
  dev().pressButton(1, {160, 150});
  dev().releaseButton(1, {160, 150});
  dev().pressButton(2, {110, 110});  // the top-level window itself
  drain();
  EXPECT_TRUE(Matches(log().only({WM_MOUSEMOVE, WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON2DOWN}),
                      {{WM_MOUSEMOVE, kPosted | kParams, MAKEULONG(10, 10), MAKEULONG(HT_NORMAL, 0), child},
                       {WM_BUTTON1DOWN, kPosted | kParams, MAKEULONG(10, 10), MAKEULONG(HT_NORMAL, 0), child},
                       {WM_BUTTON1UP, kPosted | kParams, MAKEULONG(10, 10), MAKEULONG(HT_NORMAL, 0), child},
                       {WM_BUTTON2DOWN, kPosted | kParams, MAKEULONG(10, 10), MAKEULONG(HT_NORMAL, 0), top}}));
}

// The second click comes after half the double-click time and two pels away, so it pairs with the
// first. The third comes at once but counts as a new first press, because a double click uses up
// the pair. The fourth would pair with the third but for the wait of dblTime + 1, so it starts a
// new pair that the fifth completes.
TEST_F(Input, ASecondPressSoonAndCloseIsADoubleClickAndAThirdStartsOver) {
  LONG dblTime = WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME);
  dev().click(1, {160, 150});
  dev().advance(dblTime / 2);
  dev().click(1, {162, 151});
  dev().click(1, {162, 151});
  dev().advance(dblTime + 1);
  dev().click(1, {162, 151});
  dev().click(1, {162, 151});
  dev().click(1, {162 + 20, 151});  // too far for a double click
  drain();
  std::vector<Expect> expected;
  for (USHORT m : {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK, WM_BUTTON1DOWN, WM_BUTTON1DOWN, WM_BUTTON1DBLCLK,
                   WM_BUTTON1DOWN})
    expected.push_back({m, kPosted});
  EXPECT_TRUE(Matches(log().only({WM_BUTTON1DOWN, WM_BUTTON1DBLCLK}), expected));
}

// Under capture the coordinates stay relative to the child and may go negative: (120, 110) less
// (150, 140) gives (-30, -30), and (90, 90) gives (-60, -50). MAKEULONG keeps each as a 16-bit
// half, so a reader has to take them as signed shorts.
TEST_F(Input, TheCaptureGetsThePointerWhereverItIs) {
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, child));
  dev().movePointer({120, 110});  // over the top-level window, outside the child
  dev().movePointer({90, 90});    // off the native window altogether
  drain();
  EXPECT_TRUE(Matches(log().only({WM_MOUSEMOVE}), {{WM_MOUSEMOVE, kPosted | kParams, MAKEULONG(-30, -30), 0, child},
                                                   {WM_MOUSEMOVE, kPosted | kParams, MAKEULONG(-60, -50), 0, child}}));
  // Setting the capture to 0 releases it.
  WinSetCapture(HWND_DESKTOP, 0);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
}

// One row of the key table: key, ch, mods, up and repeat describe the device event; flags, scan,
// chOut and vk are the parts expected in the resulting WM_CHAR.
struct KeyCase {
  const char* name;
  Key key;
  std::uint32_t ch;
  std::uint32_t mods;
  bool up;
  bool repeat;
  USHORT flags;
  UCHAR scan;
  USHORT chOut;
  USHORT vk;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in failures instead
// of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public Input, public ::testing::WithParamInterface<KeyCase> {};

// The parameters are unpacked by hand: mp1 holds the flags in its low 16 bits, the repeat count in
// the next 8 and the scan code in the top 8; mp2 holds the character low and the virtual key high.
// For the tab row mp1 ends in scan code 0x0F, and mp2 is 9 with VK_TAB above it.
TEST_P(Keys, BecomeWmCharWithFlagsRepeatScanCharacterAndVirtualKey) {
  const KeyCase& c = GetParam();
  WinSetFocus(HWND_DESKTOP, child);
  log().clear();
  // The event is built field by field so that a row can set the repeat flag and choose press or
  // release by itself.
  device::Event e;
  e.kind = c.up ? device::EventKind::KeyUp : device::EventKind::KeyDown;
  e.window = dev().windows()[0];
  e.key = c.key;
  e.ch = c.ch;
  e.mods = c.mods;
  e.repeat = c.repeat;
  dev().postEvent(e);
  drain();
  auto chars = log().only({WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].hwnd, child);
  EXPECT_EQ(chars[0].mp1 & 0xFFFF, c.flags) << std::hex << (chars[0].mp1 & 0xFFFF);
  EXPECT_EQ((chars[0].mp1 >> 16) & 0xFF, 1u) << "repeat count";
  EXPECT_EQ(chars[0].mp1 >> 24, c.scan);
  EXPECT_EQ(chars[0].mp2 & 0xFFFF, c.chOut);
  EXPECT_EQ(chars[0].mp2 >> 16, c.vk);
}

// The umlaut row has U+00FC, which is C3 BC in UTF-8; the first byte goes in the low half, giving
// 0xBCC3. It has no scan code, so KC_SCANCODE is absent as well. Shift turns Tab into a pure
// virtual key, without KC_CHAR or a character.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        KeyCase{"letter", Key::Character, 'a', 0, false, false, KC_CHAR | KC_SCANCODE, 0x1E, 'a', 0},
        KeyCase{"capital", Key::Character, 'A', device::kShift, false, false, KC_CHAR | KC_SCANCODE | KC_SHIFT, 0x1E,
                'A', 0},
        KeyCase{"digit released", Key::Character, '7', 0, true, false, KC_CHAR | KC_SCANCODE | KC_KEYUP, 0x08, '7', 0},
        KeyCase{"alt x", Key::Character, 'x', device::kAlt, false, false, KC_CHAR | KC_SCANCODE | KC_ALT, 0x2D, 'x', 0},
        KeyCase{"umlaut in UTF-8", Key::Character, 0xFC, 0, false, false, KC_CHAR, 0, 0xBCC3, 0},
        KeyCase{"arrow, repeated", Key::Left, 0, 0, false, true, KC_VIRTUALKEY | KC_SCANCODE | KC_PREVDOWN, 0x4B, 0,
                VK_LEFT},
        KeyCase{"tab", Key::Tab, 0, 0, false, false, KC_CHAR | KC_VIRTUALKEY | KC_SCANCODE, 0x0F, 9, VK_TAB},
        KeyCase{"backtab", Key::Tab, 0, device::kShift, false, false, KC_VIRTUALKEY | KC_SCANCODE | KC_SHIFT, 0x0F, 0,
                VK_BACKTAB},
        KeyCase{"enter", Key::Enter, 0, 0, false, false, KC_CHAR | KC_VIRTUALKEY | KC_SCANCODE, 0x1C, 13, VK_NEWLINE},
        KeyCase{"f10", Key::F10, 0, 0, false, false, KC_VIRTUALKEY | KC_SCANCODE, 0x44, 0, VK_F10},
        KeyCase{"ctrl down", Key::Ctrl, 0, device::kCtrl, false, false, KC_VIRTUALKEY | KC_SCANCODE | KC_CTRL, 0x1D, 0,
                VK_CTRL}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest refuses spaces and punctuation in test names, so "alt x" becomes "alt_x". Two
      // rows must not become equal this way, since the names have to be unique.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Six WM_CHARs arrive: Alt down and up, Alt down, F down and up, Alt up. Index 1 is the first
// release of Alt and index 5 the second, which has F in between.
TEST_F(Input, AnAloneReleasedModifierIsALoneKey) {
  WinSetFocus(HWND_DESKTOP, child);
  dev().keyDown(Key::Alt, 0, device::kAlt);
  dev().keyUp(Key::Alt, 0, 0);
  dev().keyDown(Key::Alt, 0, device::kAlt);
  dev().typeKey(Key::Character, 'f', device::kAlt);
  dev().keyUp(Key::Alt, 0, 0);
  log().clear();
  drain();
  auto chars = log().only({WM_CHAR});
  ASSERT_EQ(chars.size(), 6u);
  EXPECT_TRUE(chars[1].mp1 & KC_LONEKEY);
  EXPECT_FALSE(chars[5].mp1 & KC_LONEKEY) << "Alt+F is no lone Alt";
}

// Each key message is offered to the focus window first and then to its parent, before the loop
// gets it. Only the press of 'x' is rewritten; its release and both halves of 'y' are refused and
// reach the child as WM_CHAR.
TEST_F(Input, WmTranslateAccelSeesTheKeyFirstAndMayRewriteIt) {
  WinSetFocus(HWND_DESKTOP, child);
  // The child leaves translation to its parent, which turns 'x' into a command.
  handle(top, [&](HWND, USHORT msg, MPARAM mp1, MPARAM, bool& handled) -> MRESULT {
    handled = msg == WM_TRANSLATEACCEL;
    if (!handled) return 0;
    // mp1 points at the queued message itself, so the changes below are what the loop receives.
    QMSG* q = static_cast<QMSG*>(PVOIDFROMMP(mp1));
    // Without the KC_KEYUP check the release of 'x' would give a second command.
    if (q->msg != WM_CHAR || CHAR1FROMMP(q->mp2) != 'x' || (SHORT1FROMMP(q->mp1) & KC_KEYUP)) return FALSE;
    // The message was addressed to the child, so the command needs its new target set as well.
    q->hwnd = top;
    q->msg = WM_COMMAND;
    q->mp1 = MPFROMSHORT(17);
    q->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return MRFROMSHORT(TRUE);
  });
  log().clear();
  dev().typeKey(Key::Character, 'x', device::kAlt);
  dev().typeKey(Key::Character, 'y', 0);
  drain();
  EXPECT_TRUE(Matches(log().seen(), {
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, child},
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, top},
                                        {WM_COMMAND, kPosted | kParams, 17, MAKEULONG(CMDSRC_ACCELERATOR, 0), top},
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, child},  // the release
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, top},
                                        {WM_CHAR, kPosted, 0, 0, child},
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, child},
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, top},
                                        {WM_CHAR, kPosted, 0, 0, child},
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, child},
                                        {WM_TRANSLATEACCEL, kSent, 0, 0, top},
                                        {WM_CHAR, kPosted, 0, 0, child},
                                    }));
}

// The order matters: the old top-level window is deactivated and the old focus window told before
// the new pair hears of it. Each WM_ACTIVATE names the other top-level window in its second
// parameter.
TEST_F(Input, FocusAndActivationAnnounceThemselves) {
  HWND other = logger(HWND_DESKTOP, 500, 100, 100, 100);
  HWND otherChild = logger(other, 0, 0, 50, 50);
  // Starting with the focus in top's child gives the switch something to take away; the messages
  // of this first change are then dropped.
  WinSetFocus(HWND_DESKTOP, child);
  log().clear();
  // Focusing a window of another top-level window activates that one.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, otherChild));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), other);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), otherChild);
  EXPECT_TRUE(Matches(log().seen(), {
                                        {WM_ACTIVATE, kSent | kParams, FALSE, other, top},
                                        {WM_SETFOCUS, kSent | kParams, 0, FALSE, child},
                                        {WM_ACTIVATE, kSent | kParams, TRUE, top, other},
                                        {WM_SETFOCUS, kSent | kParams, 0, TRUE, otherChild},
                                    }));
  // Keys go to the focus window.
  dev().typeKey(Key::Character, 'q');
  log().clear();
  drain();
  for (const auto& s : log().only({WM_CHAR})) EXPECT_EQ(s.hwnd, otherChild);
  // The focus window going away takes the focus with it.
  WinDestroyWindow(otherChild);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), 0u);
}

}  // namespace
}  // namespace tavro::wintest
