/*
 * Converts between the text after an entry's '=' and the bytes it stands for. DecodeValue picks
 * one of three forms by how the trimmed text starts: hex pairs, a quoted string with escapes, or
 * plain text. EncodeBinary writes the hex form; EncodeString writes plain text when that reads
 * back unchanged and the quoted form otherwise. Both string forms gain a closing null byte on
 * decoding, the hex form does not.
 */
#include "platform/prf/profile_value.h"

namespace tavro::prf {

namespace {

constexpr std::string_view kHexPrefix = "hex:";
constexpr char kDigits[] = "0123456789abcdef";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whitespace-separated groups of hex digit pairs: "01 00 ff" or "0100ff".
std::optional<Bytes> DecodeHex(std::string_view digits) {
  Bytes out;
  out.reserve(digits.size() / 2);
  std::size_t i = 0;
  while (i < digits.size()) {
    if (IsBlank(digits[i])) {
      ++i;
      continue;
    }
    if (i + 1 >= digits.size()) return std::nullopt;  // a lone digit: truncated
    int hi = HexDigit(digits[i]);
    int lo = HexDigit(digits[i + 1]);
    // A blank may not split a pair: "1 0" fails here, since the blank is no digit.
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    i += 2;
  }
  return out;
}

// The inside of "...": \\, \" and \xHH are the only escapes.
std::optional<Bytes> DecodeQuoted(std::string_view inside) {
  Bytes out;
  out.reserve(inside.size() + 1);
  for (std::size_t i = 0; i < inside.size(); ++i) {
    char c = inside[i];
    if (c == '"') return std::nullopt;  // a quote must be escaped
    if (c != '\\') {
      out.push_back(static_cast<std::uint8_t>(c));
      continue;
    }
    // Fails when the backslash comes last, that is, when the quote that ended the text was itself
    // escaped.
    if (++i >= inside.size()) return std::nullopt;
    char e = inside[i];
    if (e == '\\' || e == '"') {
      out.push_back(static_cast<std::uint8_t>(e));
    } else if (e == 'x' && i + 2 < inside.size() && HexDigit(inside[i + 1]) >= 0 && HexDigit(inside[i + 2]) >= 0) {
      out.push_back(static_cast<std::uint8_t>(HexDigit(inside[i + 1]) << 4 | HexDigit(inside[i + 2])));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  out.push_back(0);
  return out;
}

void AppendHexByte(std::string& out, std::uint8_t b) {
  out.push_back(kDigits[b >> 4]);
  out.push_back(kDigits[b & 0xF]);
}

// Plain text is not unescaped on reading, so a backslash inside it needs no quoting: C:\dir stays
// plain. The unsigned comparison keeps bytes from 0x80 up out of the control range.
bool ReadsBackAsPlain(std::string_view text) {
  if (text != Trim(text)) return false;
  if (text.starts_with('"') || text.starts_with(kHexPrefix)) return false;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<Bytes> DecodeValue(std::string_view text) {
  text = Trim(text);
  if (text.starts_with(kHexPrefix)) return DecodeHex(text.substr(kHexPrefix.size()));
  if (text.starts_with('"')) {
    // A lone quote both starts and ends the text, so it is the length test that rejects it.
    if (text.size() < 2 || !text.ends_with('"')) return std::nullopt;
    return DecodeQuoted(text.substr(1, text.size() - 2));
  }
  // An empty value gives a single null byte, the empty string.
  Bytes out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

std::string EncodeBinary(std::span<const std::uint8_t> bytes) {
  std::string out(kHexPrefix);
  out.reserve(kHexPrefix.size() + bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out.push_back(' ');
    AppendHexByte(out, bytes[i]);
  }
  return out;
}

std::string EncodeString(std::string_view text) {
  if (ReadsBackAsPlain(text)) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(c);
    } else if (b < 0x20 || b == 0x7F) {
      // The escape has exactly two digits, so a digit that follows is not drawn into it: byte 1
      // and then '2' become \x012 and read back as the same two bytes.
      out += "\\x";
      AppendHexByte(out, b);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace tavro::prf
