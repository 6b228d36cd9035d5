// Code page 850: the character set of the program's texts, of WM_CHAR and of
// window titles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavro {

// The Unicode character each byte stands for. The bytes below 0x20 and 0x7F
// show the symbols a PC display shows for them; 0x00 shows nothing.
extern const std::array<char32_t, 256> kCp850ToUnicode;

// The byte for a Unicode character, 0 when code page 850 has none. Control
// characters stay themselves.
std::uint8_t Cp850FromUnicode(char32_t ch);
// UTF-8 of one character into out (at most 4 bytes and a null); its length.
int EncodeUtf8(char32_t ch, char out[5]);
// A whole text, for native window titles.
std::string Utf8FromCp850(std::string_view text);

}  // namespace tavro
