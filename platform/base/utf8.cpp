/*
 * Converts between Unicode characters and UTF-8, and builds the text helpers on that pair. The
 * helpers walk a text by calling DecodeUtf8 until its position reaches the end; malformed input
 * costs one byte and yields U+FFFD, so these loops end on any input. EncodeUtf8 in turn replaces
 * what is no character, so its output is well formed.
 */
#include "platform/base/utf8.h"

namespace tavro {

int EncodeUtf8(char32_t c, char out[5]) {
  int n = 0;
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out[n++] = static_cast<char>(c);
  } else if (c < 0x800) {
    out[n++] = static_cast<char>(0xC0 | (c >> 6));
    out[n++] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out[n++] = static_cast<char>(0xE0 | (c >> 12));
    out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[n++] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out[n++] = static_cast<char>(0xF0 | (c >> 18));
    out[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[n++] = static_cast<char>(0x80 | (c & 0x3F));
  }
  out[n] = 0;
  return n;
}

void AppendUtf8(std::string& out, char32_t ch) {
  char buf[5];
  out.append(buf, EncodeUtf8(ch, buf));
}

// The caller must ensure pos < s.size(), since the first byte is read unchecked.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(pos);
  if (b < 0x80) return ++pos, b;
  // The lead byte's top bits give the number of continuation bytes; -1 stands for a stray
  // continuation byte or an impossible lead.
  int more = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (more < 0 || pos + more >= s.size()) return ++pos, U'\uFFFD';
  // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three more
  // bytes.
  char32_t c = b & (0x3F >> more);
  for (int i = 1; i <= more; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return ++pos, U'\uFFFD';
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are no characters.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return ++pos, U'\uFFFD';
  pos += more + 1;
  return c;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t at = pos;
    // A genuine U+FFFD in the text decodes to the same value as an error, so its three source
    // bytes tell them apart.
    if (DecodeUtf8(text, pos) == U'\uFFFD' && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

std::uint16_t CharWord(char32_t ch) {
  char bytes[5];
  int n = EncodeUtf8(ch, bytes);
  // U+00E9 is C3 A9 and gives 0xA9C3; a one-byte character leaves the high byte 0.
  std::uint16_t word = static_cast<unsigned char>(bytes[0]);
  if (n > 1) word |= static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[1]) << 8);
  return word;
}

char32_t CharOfWord(std::uint16_t word) {
  char bytes[2] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
  std::string_view text(bytes, (word >> 8) ? 2 : 1);
  std::size_t pos = 0;
  char32_t ch = DecodeUtf8(text, pos);
  // Both bytes must belong to one character: 0x6261 decodes 'a' and stops at 1 of 2, so it gives
  // U+FFFD.
  return pos == text.size() ? ch : U'\uFFFD';
}

std::string TitleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = DecodeUtf8(text, pos);
    if (c >= 0x20 && c != 0x7F) AppendUtf8(out, c);
  }
  return out;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t bytes) {
  if (bytes >= text.size()) return text.size();
  // text[n] is the first byte cut off; while it is a continuation byte the cut lies inside a
  // character. For 61 E2 82 AC and a limit of 3, n steps back to 1.
  std::size_t n = bytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::size_t CopyUtf8Prefix(std::string_view text, char* out, std::size_t room) {
  // One byte is kept for the null. A room of 0 would wrap around to the largest size.
  std::size_t n = Utf8PrefixLength(text, room - 1);
  text.copy(out, n);
  out[n] = '\0';
  return n;
}

namespace {

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::size_t TerminalColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = DecodeUtf8(text, pos);
    columns += IsWide(c) ? 2 : 1;
  }
  return columns;
}

// Narrower than IsWide: Hangul syllables and full-width forms take two columns but are not
// included here.
bool BreaksAroundIt(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace tavro
