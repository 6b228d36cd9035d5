// Letter case for mnemonics: "~Über" answers to ü and Ü alike, in any
// script the translations use (Latin, Greek, Cyrillic), whatever the
// process's own locale is.
#pragma once

namespace tavro {

// The small letter of a capital; any other character as it is.
char32_t FoldCase(char32_t ch);

}  // namespace tavro
