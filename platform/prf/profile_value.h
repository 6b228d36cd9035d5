// How one profile value is written in the profile file's text.
//
//   hex:01 00 ff   exactly those bytes (pairs of hex digits, spaces between)
//   "a\"b\\c\x01"  those bytes and a terminating null
//   plain text     the text, trimmed of spaces and tabs, and a terminating null
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::prf {

using Bytes = std::vector<std::uint8_t>;

// The bytes a value's text stands for; nullopt when the text is malformed
// (a bad or odd hex digit sequence, an unterminated or badly escaped quote).
std::optional<Bytes> DecodeValue(std::string_view text);

// Binary data: always hex.
std::string EncodeBinary(std::span<const std::uint8_t> bytes);
// A string (stored with its terminating null): plain text when it reads back
// unchanged, quoted with escapes otherwise.
std::string EncodeString(std::string_view text);

// Spaces and tabs around a name or value are not part of it.
std::string_view Trim(std::string_view text);

}  // namespace tavro::prf
