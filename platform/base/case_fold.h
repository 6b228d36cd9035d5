// Letter case for mnemonics: "~Über" answers to ü and Ü alike, in any
// script the translations use (Latin, Greek, Cyrillic), whatever the
// process's own locale is.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro {

// The small letter of a capital; any other character as it is.
char32_t FoldCase(char32_t ch);

// The character a "~" marks in a UTF-8 text (the first single one; "~~"
// is a plain tilde), 0 when there is none.
char32_t MnemonicOf(std::string_view text);
// Whether a key's character (a WM_CHAR character word) is that mnemonic,
// in either letter case.
bool IsMnemonicKey(char32_t mnemonic, std::uint16_t charWord);

}  // namespace tavro
