#include "platform/base/case_fold.h"

#include "platform/base/utf8.h"

namespace tavro {

namespace {

// Blocks in which capital and small letters alternate, capital first.
bool InAlternatingBlock(char32_t c) {
  return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
         (c >= 0x01DE && c <= 0x01EF) || (c >= 0x01F8 && c <= 0x021F) || (c >= 0x03D8 && c <= 0x03EF) ||
         (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F) ||
         (c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF);
}

// Blocks in which a small letter follows its capital, small first odd.
bool InOddCapitalBlock(char32_t c) {
  return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E) || (c >= 0x04C1 && c <= 0x04CE);
}

}  // namespace

char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;  // Latin-1, but the multiplication sign
  if (c == 0x0130) return 'i';
  if (c == 0x0178) return 0xFF;
  if (InAlternatingBlock(c)) return c | 1;
  if (InOddCapitalBlock(c)) return (c & 1) ? c + 1 : c;
  if (c == 0x0386) return 0x03AC;
  if (c >= 0x0388 && c <= 0x038A) return c + 0x25;
  if (c == 0x038C) return 0x03CC;
  if (c == 0x038E || c == 0x038F) return c + 0x3F;
  if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) return c + 0x20;  // Greek
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;                 // Cyrillic Ѐ to Џ
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;                 // Cyrillic А to Я
  if (c == 0x04C0) return 0x04CF;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;                 // full-width Latin
  return c;
}

char32_t MnemonicOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '~') continue;
    if (text[i + 1] == '~') {
      ++i;
      continue;
    }
    std::size_t pos = i + 1;
    return DecodeUtf8(text, pos);
  }
  return 0;
}

bool IsMnemonicKey(char32_t mnemonic, std::uint16_t charWord) {
  char32_t key = CharOfWord(charWord);
  if (!mnemonic || key <= U' ' || key == U'\uFFFD') return false;
  return FoldCase(mnemonic) == FoldCase(key);
}

}  // namespace tavro
