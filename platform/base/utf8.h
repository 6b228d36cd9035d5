// UTF-8, the platform's process code page (1208): window texts, message
// boxes, drawing and the translations all carry it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavro {

inline constexpr unsigned kCodePageUtf8 = 1208;

// UTF-8 of one character into out (at most 4 bytes and a null); its length.
int EncodeUtf8(char32_t ch, char out[5]);
void AppendUtf8(std::string& out, char32_t ch);
// The character at `pos`, which moves past it. A byte that starts no valid
// sequence is U+FFFD and moves one byte, so any input makes progress.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
bool IsValidUtf8(std::string_view text);
// The text as a native title shows it: valid UTF-8 (U+FFFD for a byte that
// is none), control characters dropped.
std::string TitleText(std::string_view text);
// The longest prefix of at most `bytes` bytes that ends between characters,
// for cutting a text into a caller's buffer.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t bytes);
// That prefix copied into a caller's buffer of `room` bytes (at least one),
// null-terminated; its length.
std::size_t CopyUtf8Prefix(std::string_view text, char* out, std::size_t room);
// A character in WM_CHAR's 16-bit character field: its UTF-8 bytes, the
// first in the low byte, as a double-byte code page carries its characters
// (so a program that reads the low byte never takes a letter for a digit).
// A character of three or four bytes carries its first two.
std::uint16_t CharWord(char32_t ch);
// The character of such a word; U+FFFD for the start of a longer one.
char32_t CharOfWord(std::uint16_t word);

// Columns a terminal gives the text: two for East Asian wide characters.
std::size_t TerminalColumns(std::string_view text);
// Ideographs, kana and the like, between which a line may break.
bool BreaksAroundIt(char32_t ch);

}  // namespace tavro
