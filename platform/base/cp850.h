// Code page 850: the character set of the program's resource script, which
// the loaders convert to the process code page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/utf8.h"

namespace tavro {

// The Unicode character each byte stands for. The bytes below 0x20 and 0x7F
// show the symbols a PC display shows for them; 0x00 shows nothing.
extern const std::array<char32_t, 256> kCp850ToUnicode;

// The byte for a Unicode character, 0 when code page 850 has none. Control
// characters stay themselves.
std::uint8_t Cp850FromUnicode(char32_t ch);
// A whole text in the process code page (UTF-8), as the loaders convert
// the program's resources. Control bytes stay as they are, but 0x00.
std::string Utf8FromCp850(std::string_view text);

}  // namespace tavro
