// Accelerator matching: which key messages an entry turns into a command.
#include <gtest/gtest.h>

#include "platform/win/menu/accel_match.h"
#include "platform/win/menu/menu_accel.h"

namespace tavro::win {
namespace {

// Builds WM_CHAR messages by hand and runs them through accelerator matching at two levels. Key
// packs the modifier flags, character and virtual key into a message; the first tests give it to
// MatchAccelerator with a local table and inspect the message that comes back. The last test uses
// the tables kept per frame, in load, translate, forget order, where a match rewrites the caller's
// message in place.
QMSG Key(USHORT fs, USHORT ch, USHORT vk = 0) {
  QMSG q{};
  q.hwnd = 0x77;
  q.msg = WM_CHAR;
  q.mp1 = MPFROMSH2CH(fs, 1, 0);
  q.mp2 = MPFROM2SHORT(ch, vk);
  return q;
}

// Each letter has one entry per case, so the command stays the same when Caps Lock or Shift
// changes the character that arrives.
const res::AccelTable kTable = {850,
                                {{AF_CHAR | AF_ALT, 'f', 14},
                                 {AF_CHAR | AF_ALT, 'F', 14},
                                 {AF_CHAR | AF_ALT, 'x', 17},
                                 {AF_CHAR | AF_ALT, 'X', 17},
                                 {AF_VIRTUALKEY | AF_SHIFT, VK_F1, 40},
                                 {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F4, SC_CLOSE}}};

TEST(Accelerators, KeysAndTheCommandsTheyMake) {
  constexpr USHORT kDown = KC_CHAR | KC_SCANCODE;
  struct Case {
    const char* what;
    QMSG key;
    int command;  // -1: passes through
  };
  // Shift does not block a character entry, so Alt+Shift+f still gives 14, while the F1 entry
  // names AF_SHIFT and needs it. An extra Ctrl blocks both kinds, and a key release passes
  // through.
  const Case cases[] = {
      {"Alt+f", Key(kDown | KC_ALT, 'f'), 14},
      {"Alt+F (Caps Lock)", Key(kDown | KC_ALT, 'F'), 14},
      {"Alt+Shift+F", Key(kDown | KC_ALT | KC_SHIFT, 'F'), 14},
      {"Alt+Shift+f (unshifted character)", Key(kDown | KC_ALT | KC_SHIFT, 'f'), 14},
      {"Alt+x", Key(kDown | KC_ALT, 'x'), 17},
      {"Alt+Shift+X", Key(kDown | KC_ALT | KC_SHIFT, 'X'), 17},
      {"Alt+x without KC_CHAR", Key(KC_SCANCODE | KC_ALT, 'x'), 17},
      {"f alone", Key(kDown, 'f'), -1},
      {"Ctrl+Alt+f", Key(kDown | KC_ALT | KC_CTRL, 'f'), -1},
      {"Alt+f released", Key(kDown | KC_ALT | KC_KEYUP, 'f'), -1},
      {"Alt+g", Key(kDown | KC_ALT, 'g'), -1},
      {"Alt alone", Key(KC_VIRTUALKEY | KC_ALT, 0, VK_ALT), -1},
      {"Shift+F1", Key(KC_VIRTUALKEY | KC_SHIFT, 0, VK_F1), 40},
      {"F1 without Shift", Key(KC_VIRTUALKEY, 0, VK_F1), -1},
      {"Ctrl+Shift+F1", Key(KC_VIRTUALKEY | KC_SHIFT | KC_CTRL, 0, VK_F1), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = MatchAccelerator(kTable, c.key, 0x55);
    if (c.command < 0) {
      EXPECT_FALSE(out);
      continue;
    }
    ASSERT_TRUE(out);
    // The result is addressed to the window passed in, 0x55, not to 0x77, which the key message
    // carried.
    EXPECT_EQ(out->hwnd, 0x55u);
    EXPECT_EQ(out->msg, WM_COMMAND);
    EXPECT_EQ(SHORT1FROMMP(out->mp1), c.command);
    EXPECT_EQ(SHORT1FROMMP(out->mp2), CMDSRC_ACCELERATOR);
    EXPECT_EQ(SHORT2FROMMP(out->mp2), FALSE);
  }
}

TEST(Accelerators, SystemCommandEntriesMakeWmSyscommand) {
  auto out = MatchAccelerator(kTable, Key(KC_VIRTUALKEY, 0, VK_F4), 0x55);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->msg, WM_SYSCOMMAND);
  EXPECT_EQ(SHORT1FROMMP(out->mp1), SC_CLOSE);
}

TEST(Accelerators, OnlyKeyMessagesMatch) {
  // Flags and character fit the Alt+f entry, so the message number alone has to cause the refusal.
  QMSG q = Key(KC_CHAR | KC_ALT, 'f');
  q.msg = WM_BUTTON1DOWN;
  EXPECT_FALSE(MatchAccelerator(kTable, q, 0x55));
}

}  // namespace
}  // namespace tavro::win

namespace tavro::win {
namespace {

// The program's accelerator table 1, kept by a frame and used by its
// WM_TRANSLATEACCEL.
TEST(FrameAccelerators, TheProgramsTableTranslatesForItsFrameOnly) {
  constexpr HWND kFrame = 0x1234, kOther = 0x4321;
  ASSERT_TRUE(LoadFrameAccelerators(kFrame, 0, 1));
  EXPECT_FALSE(LoadFrameAccelerators(kOther, 0, 99));
  EXPECT_FALSE(LoadFrameAccelerators(kOther, 5, 1));  // no module but the executable

  QMSG q = Key(KC_CHAR | KC_ALT, 'X');
  // The frame without a table is tried first: a successful translation overwrites q, so the
  // refusal and the untouched WM_CHAR must be checked before it.
  EXPECT_FALSE(TranslateFrameAccel(kOther, &q));
  EXPECT_EQ(q.msg, WM_CHAR);
  ASSERT_TRUE(TranslateFrameAccel(kFrame, &q));
  EXPECT_EQ(q.msg, WM_COMMAND);
  EXPECT_EQ(q.hwnd, kFrame);
  EXPECT_EQ(SHORT1FROMMP(q.mp1), 17);

  QMSG plain = Key(KC_CHAR, 'x');
  EXPECT_FALSE(TranslateFrameAccel(kFrame, &plain));
  EXPECT_EQ(plain.msg, WM_CHAR);

  ForgetFrameAccelerators(kFrame);
  // A new message is needed because q has become a WM_COMMAND.
  QMSG again = Key(KC_CHAR | KC_ALT, 'f');
  EXPECT_FALSE(TranslateFrameAccel(kFrame, &again));
}

}  // namespace
}  // namespace tavro::win
