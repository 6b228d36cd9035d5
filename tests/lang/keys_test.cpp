// Keys under a keyboard layout of another script (Russian, Greek): the
// character typed stays the layout's, and the key's Latin letter (its scan
// code) still reaches Alt+F, Alt+X and the Latin mnemonics; the letters of
// any script match mnemonics in either case; a Latin layout's keys are
// never read as another key's.
#include <gtest/gtest.h>

#include "platform/base/case_fold.h"
#include "platform/base/utf8.h"
#include "platform/res/accel_format.h"
#include "platform/win/input.h"
#include "platform/win/menu/accel_match.h"
#include "pm/win.h"

namespace tavro::win {
namespace {

// Key presses are made up as device events and packed into WM_CHAR messages by KeyMessageParams,
// then given to the accelerator and mnemonic matching. An event carries two characters: the one
// the layout types, and the Latin letter of the key, which is 0 when there is none to add. The
// tests read the first from the low word of mp2 and the second through LatinCharOf. The last test
// checks the case folding and the marker parsing by themselves.
QMSG CharMessage(char32_t ch, char32_t latin, std::uint32_t mods) {
  device::Event e;
  e.kind = device::EventKind::KeyDown;
  e.key = device::Key::Character;
  e.ch = ch;
  e.latin = latin;
  e.mods = mods;
  QMSG m{};
  m.msg = WM_CHAR;
  KeyMessageParams(e, false, m.mp1, m.mp2);
  return m;
}

// Each letter is entered in both cases because Shift with Alt delivers the capital: the Shift row
// below sends 'F', not 'f'. Both lead to the same command.
res::AccelTable ProgramKeys() {
  res::AccelTable table;
  for (auto [key, cmd] : {std::pair{'f', 14}, {'F', 14}, {'x', 17}, {'X', 17}})
    table.entries.push_back({AF_CHAR | AF_ALT, static_cast<USHORT>(key), static_cast<USHORT>(cmd)});
  return table;
}

TEST(OtherScriptLayouts, AcceleratorsAnswerToTheKeysLatinLetter) {
  struct Case {
    const char* what;
    char32_t ch, latin;
    std::uint32_t mods;
    int command;  // 0: none
  };
  // The ü row has no Latin letter and no entry of its own, so it must find nothing. The row
  // without Alt has a matching letter but lacks the AF_ALT the entries ask for.
  const Case cases[] = {
      {"Russian а on the F key, Alt", U'а', 'f', device::kAlt, 14},
      {"Russian А with Shift", U'А', 'F', device::kAlt | device::kShift, 14},
      {"Russian ч on the X key", U'ч', 'x', device::kAlt, 17},
      {"Greek φ on the F key", U'φ', 'f', device::kAlt, 14},
      {"Latin f", 'f', 0, device::kAlt, 14},
      {"without Alt nothing", U'а', 'f', 0, 0},
      {"German ü has no Latin letter of its own", U'ü', 0, device::kAlt, 0},
  };
  res::AccelTable table = ProgramKeys();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMSG m = CharMessage(c.ch, c.latin, c.mods);
    EXPECT_EQ(SHORT1FROMMP(m.mp2), CharWord(c.ch)) << "the character stays the layout's";
    auto command = MatchAccelerator(table, m, 1);
    // No match is turned into 0, which cannot be mistaken for a command here because the table
    // holds only 14 and 17.
    EXPECT_EQ(command ? SHORT1FROMMP(command->mp1) : 0, c.command);
  }
}

TEST(OtherScriptLayouts, MnemonicsMatchTheCharacterThenTheLatinLetter) {
  QMSG russianF = CharMessage(U'а', 'f', device::kAlt);
  EXPECT_TRUE(IsMnemonicKey(MnemonicOf("~Файл"), CharWord(U'ф'))) << "a Cyrillic mnemonic, other case";
  // The typed а is not F, so the character alone must fail. Only the second comparison, with the
  // Latin letter, finds the item.
  EXPECT_FALSE(IsMnemonicKey(MnemonicOf("~Farben"), SHORT1FROMMP(russianF.mp2)));
  EXPECT_TRUE(IsMnemonicKey(MnemonicOf("~Farben"), LatinCharOf(russianF.mp1, russianF.mp2))) << "by the key's place";
  QMSG latin = CharMessage('f', 0, device::kAlt);
  EXPECT_EQ(LatinCharOf(latin.mp1, latin.mp2), 0) << "a Latin layout's key is only itself";
}

TEST(MnemonicCase, FoldsEveryScriptOfTheTranslations) {
  const char32_t pairs[][2] = {{U'Ü', U'ü'}, {U'É', U'é'}, {U'Я', U'я'}, {U'Ё', U'ё'}, {U'Ł', U'ł'},
                               {U'Ś', U'ś'}, {U'Ź', U'ź'}, {U'Ω', U'ω'}, {U'Ç', U'ç'}, {U'Ñ', U'ñ'}};
  for (auto [capital, small] : pairs) {
    EXPECT_EQ(FoldCase(capital), small) << std::hex << unsigned(capital);
    EXPECT_EQ(FoldCase(small), small);
  }
  // The multiplication sign sits among the Latin-1 capitals, which fold by adding 32. Applying
  // that to the whole range would turn U+00D7 into the division sign U+00F7.
  EXPECT_EQ(FoldCase(U'×'), U'×');
  EXPECT_EQ(FoldCase(U'設'), U'設');
  EXPECT_EQ(MnemonicOf("A~~B ~Über"), U'Ü') << "a doubled marker is a tilde";
  // The marker may stand anywhere in the text, as in Chinese and Japanese labels that append a
  // Latin letter in brackets.
  EXPECT_EQ(MnemonicOf("設定(~S)"), U'S');
  // A marker at the end has no character after it, so the result is 0, meaning no mnemonic.
  EXPECT_EQ(MnemonicOf("no marker~"), 0u);
}

}  // namespace
}  // namespace tavro::win
