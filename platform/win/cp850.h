// Code page 850, the character set of the program's texts and of WM_CHAR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::win {

// The byte for a Unicode character, 0 when code page 850 has none.
std::uint8_t Cp850FromUnicode(std::uint32_t ch);
std::uint32_t UnicodeFromCp850(std::uint8_t b);
// Whole texts, for native window titles.
std::string Utf8FromCp850(std::string_view text);

}  // namespace tavro::win
