// Code page 850, the code page of every text the program draws.
#pragma once

#include <array>
#include <cstdint>

namespace tavro::gpi {

// The Unicode character each byte stands for. The bytes below 0x20 and 0x7F
// show the symbols a PC display shows for them; 0x00 shows nothing.
extern const std::array<char32_t, 256> kCp850ToUnicode;

}  // namespace tavro::gpi
